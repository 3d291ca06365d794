# The game's libraries for one Android ABI, included by the top CMakeLists.txt when the NDK builds
# it. SDL2 and its three companions build from their source releases in MIRELO_ANDROID_DEPS (the
# Java half of SDL's activity comes from the same SDL2 release); the other libraries are found as
# CMake or pkg-config packages under MIRELO_ANDROID_DEPS/prefix/<ABI>.
set(MIRELO_ANDROID_DEPS "${CMAKE_CURRENT_LIST_DIR}/deps" CACHE PATH "Sources and prefixes of the Android libraries")

foreach(dep SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT EXISTS "${MIRELO_ANDROID_DEPS}/${dep}/CMakeLists.txt")
    message(FATAL_ERROR "${dep} source release missing: unpack it as ${MIRELO_ANDROID_DEPS}/${dep}")
  endif()
endforeach()
set(SDL2IMAGE_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
add_subdirectory(${MIRELO_ANDROID_DEPS}/SDL2 deps/SDL2)
add_subdirectory(${MIRELO_ANDROID_DEPS}/SDL2_image deps/SDL2_image)
add_subdirectory(${MIRELO_ANDROID_DEPS}/SDL2_ttf deps/SDL2_ttf)
add_subdirectory(${MIRELO_ANDROID_DEPS}/SDL2_mixer deps/SDL2_mixer)

list(APPEND CMAKE_FIND_ROOT_PATH "${MIRELO_ANDROID_DEPS}/prefix/${ANDROID_ABI}")
list(APPEND CMAKE_PREFIX_PATH "${MIRELO_ANDROID_DEPS}/prefix/${ANDROID_ABI}")
set(ENV{PKG_CONFIG_LIBDIR} "${MIRELO_ANDROID_DEPS}/prefix/${ANDROID_ABI}/lib/pkgconfig")
