# The real game left alone in a real window under Xvfb (label "visual"): what changes over time
# keeps changing with no input, and a still screen sleeps.
function(window_test name)   # window_test(NAME CASE [SCREEN...]): still_screen_test.sh CASE SCREEN...
  add_test(NAME window_${name}
           COMMAND sh -c "command -v xvfb-run >/dev/null || exit 77; exec xvfb-run -a -n $(( 100 + $$ % 800 )) -s '-screen 0 1280x1024x24' \"$@\"" sh
                   ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/still_screen_test.sh $<TARGET_FILE:mirelo> ${ARGN})
  set_tests_properties(window_${name} PROPERTIES LABELS visual SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK xvfb
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()
foreach(case first-start advert discarded-line)
  window_test(${case} ${case})
endforeach()
window_test(idle idle first DevScreensSuccess)
window_test(idle-animals idle level2 touched LevelScene)
window_test(idle-won idle won)
