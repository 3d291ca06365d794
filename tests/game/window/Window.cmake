# The real game left alone in a real window under Xvfb (label "visual"): what changes over time
# keeps changing with no input, and a still screen sleeps.
foreach(case first-start advert discarded-line "idle;first;DevScreensSuccess")
  list(GET case 0 name)
  add_test(NAME window_${name}
           COMMAND sh -c "command -v xvfb-run >/dev/null || exit 77; exec xvfb-run -a -n $(( 100 + $$ % 800 )) -s '-screen 0 1280x1024x24' \"$@\"" sh
                   ${CMAKE_CURRENT_LIST_DIR}/still_screen_test.sh $<TARGET_FILE:mirelo> ${case})
  set_tests_properties(window_${name} PROPERTIES LABELS visual SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK xvfb
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endforeach()
