/*
 * Runs child programs with CreateProcessW in three ways: to their end with output read from pipes,
 * in the background with output going to files, or on a console whose screen is read afterwards.
 * The first two share one start step, which gives the child a windowless console of its own;
 * asking a background program to quit relies on that console. A process can be attached to one
 * console at a time, so the code that joins another console first leaves its own and later
 * attaches to its parent's. A background program's process handle stays open until its end has
 * been waited for.
 */
#include "test_support/process.hpp"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cwchar>
#include <thread>
#include <utility>

#include "util/utf16.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

// One argument as the C runtime's command-line parser reads it back.
std::wstring quoted(const std::wstring& arg) {
  // An empty argument needs its quotes, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special to the parser just before a quote, where each pair stands for one.
    // One backslash and a quote become 2 * 1 + 1 = 3 backslashes and the quote, read back as the
    // original two characters. Before other characters the count is kept as it is.
    if (c == L'"') backslashes = 2 * backslashes + 1;
    text.append(backslashes, L'\\');
    backslashes = 0;
    text.push_back(c);
  }
  // The closing quote follows, so backslashes at the end are doubled; a single one would turn that
  // quote into part of the argument.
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

// Closes its handle at the end of the scope. Both empty values are checked because CreateFileW
// reports failure with INVALID_HANDLE_VALUE, not null. A handle closed early must be replaced by
// null here, or it would be closed twice.
struct Handle {
  HANDLE value = nullptr;
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (value != nullptr && value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
};

// Handles made with these attributes can be inherited, which a child needs to use them as its
// standard streams.
SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

// Both ends are created inheritable, then the reading end is withdrawn, so a child gets just the
// end it writes to.
bool inheritable_pipe(Handle& read_end, Handle& write_end) {
  if (!CreatePipe(&read_end.value, &write_end.value, &inherit, 0)) return false;
  return SetHandleInformation(read_end.value, HANDLE_FLAG_INHERIT, 0) != 0;
}

// Gives INVALID_HANDLE_VALUE on failure. Sharing for reading lets the output be looked at while
// the program still writes it.
HANDLE inheritable_file(const std::filesystem::path& path) {
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the program with no input and the given output handles, on a console of its
// own that shows no window.
bool start(const std::string& program, const std::vector<std::wstring>& args,
           const std::vector<std::string>& environment, const std::filesystem::path& working_folder, HANDLE out,
           HANDLE err, PROCESS_INFORMATION& process) {
  // Made absolute against this process's folder, so the child's working folder has no say in which
  // program starts.
  const std::filesystem::path program_path = std::filesystem::absolute(utf8_path(program));
  std::wstring command_line = quoted(program_path.wstring());
  for (const std::wstring& arg : args) command_line += L" " + quoted(arg);
  // The block holds each line with a null after it and one more null at the end: A=1, null, B=2,
  // null, null.
  std::wstring block;
  for (const std::string& line : environment) block += utf16_from_utf8(line) + L'\0';
  block += L'\0';

  Handle null_in;
  null_in.value =
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_in.value;
  startup.hStdOutput = out;
  startup.hStdError = err;
  const std::wstring folder = working_folder.empty() ? std::wstring() : working_folder.wstring();
  // CreateProcessW may write into the command line, so it gets the string's own buffer. The TRUE
  // lets the child inherit the handles, and the Unicode flag tells the system that the block is
  // UTF-16.
  return CreateProcessW(program_path.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(),
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process) != 0;
}

// Codes above the int range come out negative: 0xC0000005 becomes -1073741819.
int exit_status(HANDLE process) {
  DWORD status = 0;
  return GetExitCodeProcess(process, &status) ? static_cast<int>(status) : -1;
}

std::vector<std::wstring> wide_texts(const std::vector<std::string>& texts) {
  std::vector<std::wstring> wide;
  for (const std::string& text : texts) wide.push_back(utf16_from_utf8(text));
  return wide;
}

HANDLE process_handle(const BackgroundProgram& program) { return reinterpret_cast<HANDLE>(program.handle); }

// The rows of the console up to its cursor, trailing blanks dropped.
std::string screen_text(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) return {};
  std::wstring text;
  // The cursor's own row counts too, so output that ends with a line break adds an empty line at
  // the end.
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, line.data(), static_cast<DWORD>(line.size()), COORD{0, row}, &read);
    line.resize(read);
    // For a row of blanks the search gives npos, and npos + 1 is 0, so the whole row is erased.
    line.erase(line.find_last_not_of(L' ') + 1);
    text += line + L'\n';
  }
  return utf8_from_utf16_lossy(text);
}

// Starts a command interpreter on a console of its own with no window, waiting on a pipe, and
// joins this process to that console; the interpreter ends when `input` closes.
struct BorrowedConsole {
  Handle input_read, input_write, null_out;
  PROCESS_INFORMATION holder{};
  // Whether this process had a console before it joined the other one; if not, none is attached
  // afterwards.
  bool had_console = false;
  // Stays false when any step of the construction fails; callers must check it before using the
  // console.
  bool joined = false;

  BorrowedConsole() {
    if (!inheritable_pipe(input_read, input_write)) return;
    // The interpreter reads the pipe; the end this process keeps is the writing one.
    SetHandleInformation(input_read.value, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    // If the interpreter inherited the writing end, it would hold its own input open and never see
    // it close.
    SetHandleInformation(input_write.value, HANDLE_FLAG_INHERIT, 0);
    null_out.value =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    wchar_t system_folder[MAX_PATH];
    GetSystemDirectoryW(system_folder, MAX_PATH);
    std::wstring command_line = quoted(std::wstring(system_folder) + L"\\cmd.exe") + L" /q /k";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input_read.value;
    startup.hStdOutput = null_out.value;
    startup.hStdError = null_out.value;
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &holder)) {
      // A null process handle tells the destructor that there is nothing to undo.
      holder = {};
      return;
    }
    CloseHandle(holder.hThread);
    // The call returns the number of processes on the console even when the array is too small,
    // and 0 without a console, so one entry is enough.
    DWORD attached[1];
    had_console = GetConsoleProcessList(attached, 1) > 0;
    FreeConsole();
    // The new console may not be ready at once, so joining is tried up to 100 times, 20 ms apart,
    // about two seconds in all.
    for (int tries = 0; tries < 100 && !(joined = AttachConsole(holder.dwProcessId) != 0); ++tries) Sleep(20);
  }
  BorrowedConsole(const BorrowedConsole&) = delete;
  BorrowedConsole& operator=(const BorrowedConsole&) = delete;
  ~BorrowedConsole() {
    if (holder.hProcess == nullptr) return;
    FreeConsole();
    if (had_console) AttachConsole(ATTACH_PARENT_PROCESS);
    // Closing the last writing end is what ends the interpreter. The null left in its place keeps
    // the member's own destructor from closing the handle again.
    CloseHandle(std::exchange(input_write.value, nullptr));
    // An interpreter that has not ended after ten seconds is terminated, so the test run cannot
    // hang here.
    if (WaitForSingleObject(holder.hProcess, 10'000) != WAIT_OBJECT_0) TerminateProcess(holder.hProcess, 1);
    CloseHandle(holder.hProcess);
  }
};

}  // namespace

std::vector<std::pair<std::string, std::string>> current_environment() {
  std::vector<std::pair<std::string, std::string>> variables;
  wchar_t* block = GetEnvironmentStringsW();
  // Each entry ends with a null and an empty entry ends the block, so a step is the entry's length
  // plus one.
  for (const wchar_t* entry = block; entry != nullptr && *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    const std::string text = utf8_from_utf16_lossy(entry);
    // Entries such as "=C:=C:\\folder" start with the separator; they are not variables.
    const auto equals = text.find('=', 1);
    if (equals != std::string::npos) variables.emplace_back(text.substr(0, equals), text.substr(equals + 1));
  }
  FreeEnvironmentStringsW(block);
  return variables;
}

// Windows ignores case in variable names: "Path" and "PATH" give the same key. The unsigned char
// matters because toupper is undefined for negative values.
std::string variable_key(const std::string& name) {
  std::string key = name;
  std::ranges::transform(key, key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return key;
}

ProgramRun start_and_wait(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment, const std::filesystem::path& working_folder) {
  return start_and_wait(program, wide_texts(args), environment, working_folder);
}

ProgramRun start_and_wait(const std::string& program, const std::vector<std::wstring>& args,
                          const std::vector<std::string>& environment, const std::filesystem::path& working_folder) {
  Handle out_read, out_write, err_read, err_write;
  if (!inheritable_pipe(out_read, out_write) || !inheritable_pipe(err_read, err_write)) return {};
  PROCESS_INFORMATION process{};
  if (!start(program, args, environment, working_folder, out_write.value, err_write.value, process)) return {};
  CloseHandle(process.hThread);
  // The child holds its own copies now; the pipes end when it does.
  CloseHandle(std::exchange(out_write.value, nullptr));
  CloseHandle(std::exchange(err_write.value, nullptr));

  ProgramRun run;
  // ReadFile blocks, so each pipe has its own reader. Reading one after the other could hang: a
  // child stuck on a full error pipe would never end its output.
  std::thread errors([&] { drain(err_read.value, run.err); });
  drain(out_read.value, run.out);
  errors.join();
  WaitForSingleObject(process.hProcess, INFINITE);
  run.status = exit_status(process.hProcess);
  CloseHandle(process.hProcess);
  return run;
}

BackgroundProgram start_in_background(const std::string& program, const std::vector<std::string>& args,
                                      const std::vector<std::string>& environment,
                                      const std::filesystem::path& working_folder, const std::filesystem::path& out,
                                      const std::filesystem::path& err) {
  Handle out_file, err_file;
  out_file.value = inheritable_file(out);
  err_file.value = inheritable_file(err);
  // A file that did open is closed by its Handle, and `ended` stops later calls from using the
  // null process handle.
  if (out_file.value == INVALID_HANDLE_VALUE || err_file.value == INVALID_HANDLE_VALUE) return {.ended = true};
  PROCESS_INFORMATION process{};
  if (!start(program, wide_texts(args), environment, working_folder, out_file.value, err_file.value, process)) {
    return {.ended = true};
  }
  CloseHandle(process.hThread);
  // The file handles here close on return while the child keeps the ones it inherited. The process
  // handle passes to the result, and wait_for_end closes it.
  return {.id = process.dwProcessId, .handle = reinterpret_cast<std::intptr_t>(process.hProcess)};
}

ProgramRun start_on_console(const std::string& program, const std::vector<std::wstring>& args) {
  // Declared first so that it is destroyed last, after the handles opened on its console.
  const BorrowedConsole borrowed;
  if (!borrowed.joined) return {};
  Handle console, null_in;
  // CONOUT$ names the screen of the console this process is on at that moment, here the borrowed
  // one.
  console.value = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, 0, nullptr);
  null_in.value =
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  // Wide enough that no message wraps.
  SetConsoleScreenBufferSize(console.value, COORD{400, 100});
  const std::filesystem::path program_path = std::filesystem::absolute(utf8_path(program));
  std::wstring command_line = quoted(program_path.wstring());
  for (const std::wstring& arg : args) command_line += L" " + quoted(arg);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_in.value;
  startup.hStdOutput = console.value;
  startup.hStdError = console.value;
  PROCESS_INFORMATION process{};
  // Without a flag for a console of its own, the child shares the one this process has joined. The
  // null environment passes on this process's variables unchanged.
  if (!CreateProcessW(program_path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return {};
  }
  CloseHandle(process.hThread);
  ProgramRun run;
  // A program still running after a minute is terminated and reports status 1; what it has shown
  // is read all the same.
  if (WaitForSingleObject(process.hProcess, 60'000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  run.status = exit_status(process.hProcess);
  CloseHandle(process.hProcess);
  run.out = screen_text(console.value);
  return run;
}

bool still_running(BackgroundProgram& program) {
  // When the wait does not time out, wait_for_end can note the status without blocking; if the end
  // was already noted, it does nothing.
  if (!program.ended && WaitForSingleObject(process_handle(program), 0) == WAIT_TIMEOUT) return true;
  wait_for_end(program);
  return false;
}

// The program has a console of its own (see start); this process joins it just long
// enough to press Ctrl+C there, ignoring the key itself.
void ask_to_quit(const BackgroundProgram& program) {
  if (program.ended) return;
  DWORD attached[1];
  const bool had_console = GetConsoleProcessList(attached, 1) > 0;
  FreeConsole();
  if (AttachConsole(program.id)) {
    // Group 0 sends the key to every process on the console, this one included, so ignoring must
    // be switched on first.
    SetConsoleCtrlHandler(nullptr, TRUE);
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    FreeConsole();
    // The key reaches the consoles' processes on threads of their own; let it pass by
    // before this process heeds Ctrl+C again.
    Sleep(100);
    SetConsoleCtrlHandler(nullptr, FALSE);
  }
  if (had_console) AttachConsole(ATTACH_PARENT_PROCESS);
}

// The program will report status 1. The handle stays open, so wait_for_end must still follow.
void kill_program(const BackgroundProgram& program) {
  if (!program.ended) TerminateProcess(process_handle(program), 1);
}

void wait_for_end(BackgroundProgram& program) {
  if (program.ended) return;
  WaitForSingleObject(process_handle(program), INFINITE);
  // The status has to be read before the handle closes; `ended` then guards against a second
  // close.
  program.status = exit_status(process_handle(program));
  CloseHandle(process_handle(program));
  program.ended = true;
}

}  // namespace nivolt
