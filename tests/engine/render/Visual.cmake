# The render and input modules' visual tests: a real SDL2 window under Xvfb (ctest -L visual).
# The cases skip themselves in the ordinary headless runs (no MIRELO_VISUAL).
foreach(pair "test_render;*RenderVisual*" "test_input;*InputVisual.*" "test_server;LobbyVisual.*:OnlineVisual.*" "test_game;EconomyVisual.*:EconomyDialogsVisual.*:ScreensVisual.*:EditorVisual.*:PhoneLifecycleVisual.*:CrossPromVisual.*")
  list(GET pair 0 target)
  list(GET pair 1 filter)
  if(TARGET ${target})
    add_test(NAME ${target}_visual COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/run_visual.sh $<TARGET_FILE:${target}> ${filter})
    set_tests_properties(${target}_visual PROPERTIES LABELS visual SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK xvfb
                         ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;MIRELO_VISUAL=1")
    if(MIRELO_SANITIZE)
      # The GL driver's shader code is compiled at run time: what it allocates has no module a
      # suppression could name. Memory errors and undefined behaviour still stop these tests.
      set_tests_properties(${target}_visual PROPERTIES ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
    endif()
  endif()
endforeach()
