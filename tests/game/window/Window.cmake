# The real game left alone in a real window under Xvfb (label "visual"): what changes over time
# keeps changing with no input, and a still screen sleeps.
# window_test(NAME CASE [SCREEN...]): still_screen_test.sh CASE SCREEN..., on a 1280x1024 display
# unless window_display names another size.
function(window_test name)
  if(NOT window_display)
    set(window_display 1280x1024x24)
  endif()
  add_test(NAME window_${name}
           COMMAND sh -c "command -v xvfb-run >/dev/null || exit 77; exec xvfb-run -a -n $(( 100 + $$ % 800 )) -s '-screen 0 ${window_display}' \"$@\"" sh
                   ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/still_screen_test.sh $<TARGET_FILE:mirelo> ${ARGN})
  set_tests_properties(window_${name} PROPERTIES LABELS visual SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK xvfb
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()
foreach(case first-start advert discarded-line)
  window_test(${case} ${case})
endforeach()
window_test(idle idle first DevScreensSuccess level1)
window_test(idle-animals idle level2 touched LevelScene)
window_test(idle-won idle won)
set(window_display 1280x800x24)   # a laptop's screen, shorter than the default window
window_test(small-screen small-screen)
unset(window_display)
