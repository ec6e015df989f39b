// Another node holding a file, for the Windows sharing tests:
//
//   file_holder <file> open|deleted <milliseconds>
//
// open: holds the file open without delete sharing, as a program that is not the door does
// (and as every open keeps a file from being replaced on Windows before 10). deleted: holds it
// open with delete sharing and deletes it, so that the name is "delete pending" until the
// holder closes it. Writes <file>.held once it holds the file, lets go after the time.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const std::wstring path = argv[1], how = argv[2];
  const DWORD sharing = how == L"deleted" ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : FILE_SHARE_READ;
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  if (how == L"deleted" && !::DeleteFileW(path.c_str())) return 4;
  HANDLE marker = ::CreateFileW((path + L".held").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ::CloseHandle(marker);
  ::Sleep(static_cast<DWORD>(_wtoi(argv[3])));
  ::CloseHandle(file);
  return 0;
}
