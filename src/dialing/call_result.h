#pragma once
// The modem's result words during the call progress: looked for in the
// response text and as the number value of the latest chunk read.

#include <string>
#include <string_view>

namespace vox {

// The response text keeps only this many of the latest characters.
inline constexpr size_t kResponseLimit = 100;

enum class CallResult { None, Busy, NoAnswer, NoDialTone, Connection };

// Busy, no answer, no dial tone, connection: the first of them found wins.
// Words are looked for in the response text, numeric codes in each line of
// the latest chunk.
CallResult FindCallResult(std::string_view response, std::string_view lastChunk);

// The row-25 message of a result that is redialled ("" for the others).
std::string_view ResultMessage(CallResult result);

// Appends chunk to the response text, then keeps only its last characters.
void AppendResponse(std::string& response, std::string_view chunk);

}  // namespace vox
