#pragma once
// The fuzz targets: each takes any bytes, runs one part of the program on
// them and aborts when a property that must hold does not. libFuzzer runs
// each from its own program (entry.cpp); the normal test suite replays the
// kept inputs of fuzz/corpus/<name>/ through the same functions.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vox::fuzz {

using FuzzTarget = int (*)(const uint8_t* data, size_t size);

// A list file read, written and read back gives the same list.
int FuzzListFile(const uint8_t* data, size_t size);
// A settings file read, saved (always owner-only) and read back gives the
// same settings.
int FuzzSettingsFile(const uint8_t* data, size_t size);
// Any command tail gives a usable list name.
int FuzzCommandLine(const uint8_t* data, size_t size);
// A number composed with any settings, the numbers to ignore taken out and
// the dial command written.
int FuzzDialString(const uint8_t* data, size_t size);
// Raw terminal input through the escape sequence filter and the key map.
int FuzzKeyDecoder(const uint8_t* data, size_t size);
// The modem's chunks through the response text and the result words.
int FuzzModemResponse(const uint8_t* data, size_t size);
// A call record as the call log's lines.
int FuzzLogRecord(const uint8_t* data, size_t size);
// A contact file (vCard, CSV, address book) read and made list entries
// that fit their fields, with numbers the dialer can dial.
int FuzzContactFile(const uint8_t* data, size_t size);
// A server's WebDAV answer read (the same each time, whatever it holds).
int FuzzDavAnswer(const uint8_t* data, size_t size);

struct NamedTarget {
  const char* name;  // also the folder of its corpus
  FuzzTarget run;
};

std::span<const NamedTarget> AllTargets();

}  // namespace vox::fuzz
