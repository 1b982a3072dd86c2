/*
 * Turns curses' reports of button 1 clicks and double clicks on and off, and tells onStarted_
 * whether that worked, failure included.
 */
#include "platform/terminal/terminal_pointer.h"

#include <utility>

#include "platform/terminal/curses_api.h"

namespace vox {

TerminalPointer::TerminalPointer(std::function<void(bool)> onStarted)
    : onStarted_(std::move(onStarted)) {}

bool TerminalPointer::Start() {
  mmask_t wanted = BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED;
  started_ = mousemask(wanted, nullptr) != 0 && has_mouse();
  onStarted_(started_);
  return started_;
}

void TerminalPointer::Stop() {
  // An empty mask ends all mouse reports.
  if (started_) mousemask(0, nullptr);
  started_ = false;
}

}  // namespace vox
