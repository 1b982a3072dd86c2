// Voxtrel: a text-mode telephone dialer. Works in the current directory.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "dialing/serial_modem_link.h"
#include "platform/stop_requested.h"
#include "platform/terminal_session.h"
#include "screen/screen_kit.h"
#include "shell/command_line.h"
#include "shell/dispatcher.h"
#include "shell/program.h"
#include "shell/usage_text.h"

namespace {

// Through stdio rather than iostreams, which would set up every standard
// stream and locale facet at start for the sake of one line at the end.
void TellOnStandardError(const std::string& text) {
  std::fprintf(stderr, "voxtrel: %s\n", text.c_str());
}

// The help or version text; 0 when all of it was written.
int TellOnStandardOutput(const std::string& text) {
  bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

// A problem screen vanishes with the program's screen; its words stay on the
// terminal, and the exit status says the run failed.
int ReportProblem(const vox::Program& program) {
  if (program.problemLines.empty()) return 0;
  std::string text;
  for (const std::string& line : program.problemLines) text += (text.empty() ? "" : " ") + line;
  TellOnStandardError(text);
  return 1;
}

int RunOnTerminal(const std::string& commandTail) {
  std::unique_ptr<vox::TerminalSession> session;
  try {
    session = vox::TerminalSession::Open();
    vox::ScreenKit kit(session->devices());
    vox::SerialModemConnector serialPorts;
    vox::Program program(kit, ".", commandTail);
    program.modem = &serialPorts;
    vox::RunProgram(program, vox::Route::StartUp);
    if (program.stopSignal != 0) {
      // Stopped in the middle of whatever it did: its screen means nothing
      // now (the words of a problem screen it was showing are still told).
      // The status says which signal, as for a program the signal killed.
      session->Close();
      ReportProblem(program);
      return vox::ExitStatusForStop(program.stopSignal);
    }
    session->Present();  // the last screen: cleared, cursor at row 22
    session->Close();
    return ReportProblem(program);
  } catch (const std::exception& e) {
    if (session) session->Close();  // the terminal first, so the message is readable
    TellOnStandardError(e.what());
  } catch (...) {
    if (session) session->Close();
    TellOnStandardError("stopped by an unexpected error");
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the terminal is touched: no screen, no file.
  switch (vox::InfoRequestOf(argc, argv)) {
    case vox::InfoRequest::Help: return TellOnStandardOutput(vox::HelpText());
    case vox::InfoRequest::Version: return TellOnStandardOutput(vox::VersionReport());
    case vox::InfoRequest::None:
      break;
  }
  return RunOnTerminal(vox::JoinArguments(argc, argv));
}
