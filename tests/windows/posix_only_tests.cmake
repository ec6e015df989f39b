# The unit tests that the Windows build leaves out, each for its reason. Everything else of
# tests/ is cross-built and runs under Wine; tests/windows/ adds the Windows side's own cases.
set(KESTROVA_POSIX_ONLY_TESTS
  # Start the Linux program in a pseudo-terminal or on a Unix socket pair, or drive tmux and
  # crashmail. ZAB_KS32.EXE's own end-to-end test (tests/wine) runs it under Wine from Linux.
  tests/e2e/
  # Pseudo-terminals: the Windows console side is tests/windows/console_test.cpp.
  tests/doorkit/backends_test.cpp
  # A Unix socket pair and fork() for the caller's line; the WinSock side is
  # tests/windows/socket_test.cpp.
  tests/doorkit/session_test.cpp
  # fork(): several processes holding the same files. On Windows sharing is checked per open
  # handle, so tests/windows/sharing_test.cpp shows the same conflicts inside one process.
  tests/common/share_open_test.cpp
  tests/messages/message_append_test.cpp
  tests/league/day_advance_test.cpp
  # The locale comes from LC_ALL/LC_CTYPE/LANG, set with setenv(); the Windows console is
  # never taken as UTF-8.
  tests/platform/locale_test.cpp
  # Runs the art tool through a shell; the tool runs on the build machine, not under Windows.
  tests/screens/zabart_tool_test.cpp
)
foreach(excluded ${KESTROVA_POSIX_ONLY_TESTS})
  list(FILTER TEST_SOURCES EXCLUDE REGEX "/${excluded}")
endforeach()
