// Voxtrel: a text-mode telephone dialer. Works in the current directory, or
// in the folder VOXTREL_DIR names; started from the desktop's menu
// ("--menu"), in its own data folder.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "core/program_texts.h"
#include "lines/dbus/service_connector.h"
#include "lines/sip/sip_connector.h"
#include "phonelist/command_line.h"
#include "platform/process/stop_requested.h"
#include "platform/terminal/closing_key.h"
#include "platform/terminal/terminal_session.h"
#include "screen/screen_kit.h"
#include "shell/dispatcher.h"
#include "shell/line_note.h"
#include "shell/program.h"
#include "shell/usage_text.h"
#include "shell/working_folder.h"

namespace {

// The lines driven by commands that a port may name: a telephony service,
// else a SIP phone; none for a port that names a serial device.
class CommandLines : public vox::LineOpener {
 public:
  CommandLines(vox::LineOpener& first, vox::LineOpener& second) : first_(first), second_(second) {}

  std::unique_ptr<vox::Line> OpenLine(const vox::Settings& settings) override {
    if (std::unique_ptr<vox::Line> line = first_.OpenLine(settings)) return line;
    return second_.OpenLine(settings);
  }

 private:
  vox::LineOpener& first_;
  vox::LineOpener& second_;
};

// Through stdio rather than iostreams, which would set up every standard
// stream and locale facet at start for the sake of one line at the end.
void TellOnStandardError(const std::string& text) {
  std::fprintf(stderr, "voxtrel: %s\n", text.c_str());
}

// The help or version text; 0 when all of it was written.
int TellOnStandardOutput(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return vox::FinishStandardOutput("voxtrel") ? 0 : 1;
}

// A problem screen vanishes with the program's screen; its words stay on the
// terminal, and the exit status says the run failed.
int ReportProblem(const vox::Program& program) {
  if (program.problemLines.empty()) return 0;
  std::string text;
  for (const std::string& line : program.problemLines) text += (text.empty() ? "" : " ") + line;
  // Which file, and the system's reason: what the screen's words cannot say.
  if (!program.failureText.empty()) text += " (" + program.failureText + ")";
  TellOnStandardError(text);
  return 1;
}

// Started from the menu, the window closes with the program: a last message
// waits there until it has been read.
void KeepMessageOpen(bool fromMenu, int status) {
  if (fromMenu && status == 1) vox::WaitForClosingKey("Press a key to close this window.\n");
}

int RunOnTerminal(const std::string& commandTail, bool fromMenu) {
  std::unique_ptr<vox::TerminalSession> session;
  try {
    session = vox::TerminalSession::Open(fromMenu);
    vox::ScreenKit kit(session->devices());
    vox::SerialModemConnector serialPorts(vox::ProcessEnvironment);
    vox::ServiceLineOpener services(
        vox::ProcessEnvironment, [&kit](const std::string& text) { vox::ShowLineNote(kit, text); });
    vox::SipLineOpener sipPhones(vox::ProcessEnvironment);
    CommandLines lines(services, sipPhones);
    vox::Program program(kit, ".", commandTail);
    program.modem = &serialPorts;
    program.lineOpener = &lines;
    program.phoneModeByEnvironment = vox::PhoneModeChosen(std::getenv("VOXTREL_PHONE"));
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
    const int status = ReportProblem(program);
    KeepMessageOpen(fromMenu, status);
    return status;
  } catch (const std::exception& e) {
    if (session) session->Close();  // the terminal first, so the message is readable
    TellOnStandardError(e.what());
  } catch (...) {
    if (session) session->Close();
    TellOnStandardError("stopped by an unexpected error");
  }
  KeepMessageOpen(fromMenu, 1);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the terminal is touched: no screen, no file.
  switch (vox::InfoRequestOf(argc, argv)) {
    case vox::InfoRequest::Help: return TellOnStandardOutput(vox::HelpText());
    case vox::InfoRequest::Version: return TellOnStandardOutput(vox::VersionReport());
    case vox::InfoRequest::None: break;
  }
  const bool fromMenu = vox::StartedFromMenu(argc, argv);
  // Before the terminal and any file: a folder that cannot be used ends the
  // run with nothing drawn and nothing written.
  const vox::FolderVariables folder{std::getenv("VOXTREL_DIR"), std::getenv("XDG_DATA_HOME"),
                                    std::getenv("HOME")};
  if (std::optional<std::string> problem = vox::EnterWorkingFolder(folder, fromMenu)) {
    TellOnStandardError(*problem);
    KeepMessageOpen(fromMenu, 1);
    return 1;
  }
  const int skipped = fromMenu ? 1 : 0;
  return RunOnTerminal(vox::JoinArguments(argc - skipped, argv + skipped), fromMenu);
}
