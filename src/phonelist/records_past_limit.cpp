#include "phonelist/records_past_limit.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/files/file_identity.h"

namespace vox {

namespace {

// Pieces of this size go to the new file, not a write for every line.
constexpr size_t kPiece = 65536;

// Hands put the bytes from start to end a piece at a time, each line ending
// as CR LF (a lone LF gains its CR, a last line without an ending gets one),
// as the line reader would read the lines and the writer write them.
void CopyWithCrLf(TextLineReader& reader, int64_t start, int64_t end, const ContentSink& put) {
  std::string chunk(kPiece, '\0');
  std::string piece;
  piece.reserve(kPiece + kPiece / 2);
  char last = '\n';  // the byte before the next chunk
  for (int64_t at = start; at < end;) {
    const size_t length = static_cast<size_t>(std::min<int64_t>(end - at, kPiece));
    reader.ReadBytesAt(at, chunk.data(), length);
    at += static_cast<int64_t>(length);
    std::string_view bytes(chunk.data(), length);
    for (size_t from = 0; from < bytes.size();) {
      const size_t lf = std::min(bytes.find('\n', from), bytes.size());
      piece.append(bytes, from, lf - from);
      if (lf < bytes.size()) {
        const char before = lf > 0 ? bytes[lf - 1] : last;
        piece.append(before == '\r' ? "\n" : "\r\n");
      }
      from = lf + 1;
    }
    last = bytes.back();
    if (piece.size() >= kPiece) {
      put(piece);
      piece.clear();
    }
  }
  if (last != '\n') piece.append("\r\n");
  if (!piece.empty()) put(piece);
}

// The whole records from where reader stands on: first found (their lines
// passed over a chunk at a time), then copied as they lie, so that no line
// of them is ever held whole, however long it is.
void CopyWholeRecords(TextLineReader& reader, const ContentSink& put) {
  const int64_t start = reader.Offset();
  int64_t end = start;
  while (WholeRecordFollows(reader)) end = reader.Offset();
  CopyWithCrLf(reader, start, end, put);
}

}  // namespace

bool WholeRecordFollows(TextLineReader& reader) {
  return reader.SkipLine() && reader.SkipLine() && reader.SkipLine();
}

void CopyRecordsPastLimit(const PhoneList& list, const std::filesystem::path& file,
                          const ContentSink& put) {
  if (!list.recordsPastLimitAt) return;
  std::optional<TextLineReader> reader = TextLineReader::OpenAt(file, *list.recordsPastLimitAt);
  if (reader && list.readFrom && reader->Identity() == *list.readFrom) {
    CopyWholeRecords(*reader, put);
    return;
  }
  if (list.readFrom && IdentityOf(file) != *list.readFrom) return;  // the check refuses the save
  throw RuntimeFailure::FromErrno(EIO,
                                  "cannot read the records past the limit in " + file.string());
}

}  // namespace vox
