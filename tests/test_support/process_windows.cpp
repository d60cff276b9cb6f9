#include "test_support/process.hpp"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cwchar>
#include <thread>

#include "util/utf16.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

// One argument as the C runtime's command-line parser reads it back.
std::wstring quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = 2 * backslashes + 1;
    text.append(backslashes, L'\\');
    backslashes = 0;
    text.push_back(c);
  }
  text.append(2 * backslashes, L'\\');
  text.push_back(L'"');
  return text;
}

// Reads a pipe to its end.
void drain(HANDLE pipe, std::string& sink) {
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) sink.append(buffer, got);
}

struct Handle {
  HANDLE value = nullptr;
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (value != nullptr && value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
};

bool inheritable_pipe(Handle& read_end, Handle& write_end) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (!CreatePipe(&read_end.value, &write_end.value, &inherit, 0)) return false;
  return SetHandleInformation(read_end.value, HANDLE_FLAG_INHERIT, 0) != 0;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> current_environment() {
  std::vector<std::pair<std::string, std::string>> variables;
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; entry != nullptr && *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    const std::string text = utf8_from_utf16_lossy(entry);
    // Entries such as "=C:=C:\\folder" start with the separator; they are not variables.
    const auto equals = text.find('=', 1);
    if (equals != std::string::npos) variables.emplace_back(text.substr(0, equals), text.substr(equals + 1));
  }
  FreeEnvironmentStringsW(block);
  return variables;
}

std::string variable_key(const std::string& name) {
  std::string key = name;
  std::ranges::transform(key, key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return key;
}

ProgramRun start_and_wait(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment, const std::filesystem::path& working_folder) {
  const std::filesystem::path program_path = std::filesystem::absolute(utf8_path(program));
  std::wstring command_line = quoted(program_path.wstring());
  for (const std::string& arg : args) command_line += L" " + quoted(utf16_from_utf8(arg));
  std::wstring block;
  for (const std::string& line : environment) block += utf16_from_utf8(line) + L'\0';
  block += L'\0';

  Handle out_read, out_write, err_read, err_write, null_in;
  if (!inheritable_pipe(out_read, out_write) || !inheritable_pipe(err_read, err_write)) return {};
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  null_in.value =
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_in.value;
  startup.hStdOutput = out_write.value;
  startup.hStdError = err_write.value;
  PROCESS_INFORMATION process{};
  const std::wstring folder = working_folder.empty() ? std::wstring() : working_folder.wstring();
  if (!CreateProcessW(program_path.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(),
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    return {};
  }
  CloseHandle(process.hThread);
  // The child holds its own copies now; the pipes end when it does.
  CloseHandle(std::exchange(out_write.value, nullptr));
  CloseHandle(std::exchange(err_write.value, nullptr));

  ProgramRun run;
  std::thread errors([&] { drain(err_read.value, run.err); });
  drain(out_read.value, run.out);
  errors.join();
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  if (GetExitCodeProcess(process.hProcess, &status)) run.status = static_cast<int>(status);
  CloseHandle(process.hProcess);
  return run;
}

}  // namespace nivolt
