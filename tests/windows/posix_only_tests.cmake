# The unit tests that the Windows build leaves out, each for its reason. Everything else of
# tests/ is cross-built and runs under Wine; tests/windows/ adds the Windows side's own cases.
set(KESTROVA_POSIX_ONLY_TESTS
  # Start the Linux program in a pseudo-terminal or on a Unix socket pair, or drive tmux and
  # crashmail. ZAB_KS32.EXE's own end-to-end test (tests/wine) runs it under Wine from Linux.
  tests/e2e/
  # Pseudo-terminals: the Windows console is played in tests/wine (the two-build game).
  tests/doorkit/backends_test.cpp
  tests/door/startup_pause_test.cpp
  # fork(): several processes appending to one message file at once.
  tests/messages/message_append_test.cpp
  # The locale comes from LC_ALL/LC_CTYPE/LANG, set with setenv(); the Windows console is
  # never taken as UTF-8.
  tests/platform/locale_test.cpp
  # Runs the art tool through a shell; the tool runs on the build machine, not under Windows.
  tests/screens/zabart_tool_test.cpp
)
foreach(excluded ${KESTROVA_POSIX_ONLY_TESTS})
  list(FILTER TEST_SOURCES EXCLUDE REGEX "/${excluded}")
endforeach()

# Cases that the Windows build does not compile (fork(), setrlimit(), Unix socket pairs), each
# marked "POSIX only" with its reason where it stands: ShareOpen.WaitsForAnotherProcessHoldingThePlayerFile,
# Session.SocketHandleFromTheDropFileIsTheCallersLine, Session.ExitCodeOfARealExit,
# DayAdvance.ARunThatFindsTheDayDoneMeanwhileCountsNothing and
# Inbound.APacketWhosePlayersCouldNotBeWrittenStaysForTheNextRun.
#
# Single cases of the files that do run, left out under Wine with --gtest_filter, each for its
# reason.
set(KESTROVA_POSIX_ONLY_CASES
  # A sysop's screen file named NUL.ASC: on Windows that name is the NUL device.
  RobustScreenShow.HugeAndEndlessScreenFiles
  # POSIX locks are advisory: a deny-none open and a plain reader get past a held lock. Windows'
  # own sharing keeps them out (tests/windows/sharing_test.cpp holds the Windows table).
  LockedFile.SharingModesKeepOutWhatTheyDeny
  LockedFile.BusyOpenDoesNotTruncateTheHoldersFile
  ShareOpen.NopenChoosesTheSharingModeFromTheFlags
  # Reads the date file while the maintenance holds it: Windows keeps such a reader out.
  DayAdvance.TheCountIsNotedBeforeTheStepsAfterIt
  # Wine's file identities (GetFileInformationByHandle) do not follow a rename of an open file.
  FileMoves.AnOpenFileLosesItsNameWhenRenamedOrReplaced
  # Wine takes a file's index from the Linux inode, which a file made anew may get again; NTFS
  # counts a sequence number into the index, which Wine does not have.
  FileMoves.AMarkedFileIsNotTheOneMadeAgainUnderItsName
  # msvcrt's _fdopen does not check the descriptor's access against the mode.
  DescriptorIo.WriteAtReplacesBytesInPlaceAndTheStreamSeesTheSize
  # POSIX permission bits and owners.
  AtomicReplace.NewContentsUnderTheOldPermissionsWhileOpenReadersKeepTheOldFile
  AtomicReplace.ANewFileGetsTheUsualMode
  # Run Info-ZIP's zip and unzip through a shell.
  Archive.WritesWhatUnzipTestsAndReplacesEntriesByName
  Archive.ExtractsWhatInfoZipMadeByWildcardIgnoringCaseWithExclusions
  # Symbolic links, which Wine cannot make (to a missing folder, or to /dev/full).
  DayAdvance.ADayThatCannotBeStoredIsReported
  Archive.ALinkPlantedUnderTheTargetNameIsReplacedNotFollowed
  NewDay.ADateFileThatCannotBeWrittenIsReported
)
list(JOIN KESTROVA_POSIX_ONLY_CASES ":" KESTROVA_POSIX_ONLY_FILTER)
set(KESTROVA_POSIX_ONLY_FILTER "-${KESTROVA_POSIX_ONLY_FILTER}")
