/*
 * Runs child programs with fork and execve, either to their end with the output collected through
 * pipes, or in the background with the output going to files. Both ways start the child in one
 * shared step and learn its fate from waitpid, which also frees its process id. A background
 * program's `ended` flag means that no child is left to wait for; once it is set, the id is
 * neither waited for nor signalled, since the system may have given it to another process.
 */
#include "test_support/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace nivolt {

namespace {

// The pointers lead into `texts`, which must stay alive and unchanged while they are used. The
// null at the end is how execve finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Reads both pipes to their ends without letting either fill up.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up without data also sets revents, so the read below runs, returns 0 and closes
      // that side.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll skips negative descriptors, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

// Starts the program with no input and its output going to the two descriptors; the
// child's id, or -1.
pid_t spawn(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& environment, const std::filesystem::path& working_folder, int out_fd,
            int err_fd) {
  std::vector<std::string> argv_texts{program};
  argv_texts.insert(argv_texts.end(), args.begin(), args.end());
  std::vector<std::string> env_texts = environment;
  // Both lists are built before the fork: in a process with several threads, the child must not
  // allocate memory before execve, as another thread may have held the allocator's lock.
  std::vector<char*> argv = pointers(argv_texts);
  std::vector<char*> envp = pointers(env_texts);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out_fd, STDOUT_FILENO);
    ::dup2(err_fd, STDERR_FILENO);
    const int null_in = ::open("/dev/null", O_RDONLY);
    if (null_in >= 0) ::dup2(null_in, STDIN_FILENO);
    // The folder changes before execve, so a relative program path is looked up from there.
    // Failure ends the child with 127, as a shell reports a command it cannot start, and _exit
    // keeps it from flushing buffers copied from the parent.
    if (!working_folder.empty() && ::chdir(working_folder.c_str()) != 0) ::_exit(127);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  return child;
}

// A child ended by a signal has no exit status and gives -1.
int exit_status(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

}  // namespace

std::vector<std::pair<std::string, std::string>> current_environment() {
  std::vector<std::pair<std::string, std::string>> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const auto equals = text.find('=');
    if (equals != std::string::npos) variables.emplace_back(text.substr(0, equals), text.substr(equals + 1));
  }
  return variables;
}

// Names that differ in case are different variables here.
std::string variable_key(const std::string& name) { return name; }

ProgramRun start_and_wait(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment, const std::filesystem::path& working_folder) {
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) return {};
  const pid_t child = spawn(program, args, environment, working_folder, out_pipe[1], err_pipe[1]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);

  ProgramRun run;
  // The writing ends had to be closed first, or the pipes would never end. Reading comes before
  // waitpid because a child blocked on a full pipe would not exit.
  drain(out_pipe[0], err_pipe[0], run.out, run.err);
  if (child < 0) return run;
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  run.status = exit_status(wait_status);
  return run;
}

BackgroundProgram start_in_background(const std::string& program, const std::vector<std::string>& args,
                                      const std::vector<std::string>& environment,
                                      const std::filesystem::path& working_folder, const std::filesystem::path& out,
                                      const std::filesystem::path& err) {
  const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t child =
      out_fd >= 0 && err_fd >= 0 ? spawn(program, args, environment, working_folder, out_fd, err_fd) : -1;
  if (out_fd >= 0) ::close(out_fd);
  if (err_fd >= 0) ::close(err_fd);
  // Either a file could not be opened or the fork failed; `ended` keeps the other functions away
  // from the id 0, which kill would take as this process's whole group.
  if (child < 0) return BackgroundProgram{.ended = true};
  return BackgroundProgram{.id = static_cast<std::uint32_t>(child)};
}

bool still_running(BackgroundProgram& program) {
  if (program.ended) return false;
  int wait_status = 0;
  // WNOHANG makes waitpid return 0 at once while the child runs; a positive result means it has
  // ended and its id is released.
  const pid_t done = ::waitpid(static_cast<pid_t>(program.id), &wait_status, WNOHANG);
  if (done == 0 || (done < 0 && errno == EINTR)) return true;
  program.ended = true;
  if (done > 0) program.status = exit_status(wait_status);
  return false;
}

void ask_to_quit(const BackgroundProgram& program) {
  if (!program.ended) ::kill(static_cast<pid_t>(program.id), SIGTERM);
}

void kill_program(const BackgroundProgram& program) {
  if (!program.ended) ::kill(static_cast<pid_t>(program.id), SIGKILL);
}

void wait_for_end(BackgroundProgram& program) {
  if (program.ended) return;
  int wait_status = 0;
  pid_t done = 0;
  while ((done = ::waitpid(static_cast<pid_t>(program.id), &wait_status, 0)) < 0 && errno == EINTR) {
  }
  program.ended = true;
  // If waitpid failed, there is no status to decode and -1 stays.
  if (done > 0) program.status = exit_status(wait_status);
}

}  // namespace nivolt
