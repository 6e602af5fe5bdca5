# The hexbreach program itself: every scene opens headless on a fresh data folder,
# runs a couple of seconds of frames and exits cleanly, leaving the story save files.
if(TARGET hexbreach)
  foreach(scene MainMenu Settings StoryModeMap SurvivalMap Level Upgrades SurvivalUpgrades Promo)
    add_test(NAME hexbreach_headless_${scene}
      COMMAND sh -c "d=$(mktemp -d) && \"$0\" --headless --offline --frames 120 --log-level error --scene ${scene} --data-dir \"$d\" && test -f \"$d/player_data.json\"; rc=$?; rm -rf \"$d\"; exit $rc"
              $<TARGET_FILE:hexbreach>)
    set_tests_properties(hexbreach_headless_${scene} PROPERTIES
      LABELS "scenes;app" ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endforeach()
endif()
