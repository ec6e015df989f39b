# The unit tests that a Linux build for another processor leaves out under qemu-user, each for
# its reason. qemu-user is called directly, with no binfmt registration, so a test program under
# it cannot start another program built for the target.
set(KESTROVA_CROSS_EXCLUDED_TESTS
  # Start the door in a pseudo-terminal or on a socket pair. The ARM door's own game and league
  # hop (tests/cross) are played from the build machine's test program.
  tests/e2e/
  # Runs the art tool, which is built for the target too.
  tests/screens/zabart_tool_test.cpp
  # fork(): several processes appending to one message file at once (see the cases below).
  tests/messages/message_append_test.cpp
)
foreach(excluded ${KESTROVA_CROSS_EXCLUDED_TESTS})
  list(FILTER TEST_SOURCES EXCLUDE REGEX "/${excluded}")
endforeach()
# Single cases left out, as a --gtest_filter.
set(KESTROVA_CROSS_EXCLUDED_CASES
  # fork() in the test process: under qemu-user the child of a process that runs other threads
  # (the emulator's own among them) can wait forever. These cases run in the build machine's
  # own tests; the ARM door's processes are exercised from tests/cross.
  ShareOpen.WaitsForAnotherProcessHoldingThePlayerFile
  Session.ExitCodeOfARealExit
  DayAdvance.ARunThatFindsTheDayDoneMeanwhileCountsNothing
  Inbound.APacketWhosePlayersCouldNotBeWrittenStaysForTheNextRun
)
list(JOIN KESTROVA_CROSS_EXCLUDED_CASES ":" excluded_cases)
set(KESTROVA_CROSS_EXCLUDED_FILTER "-${excluded_cases}")
