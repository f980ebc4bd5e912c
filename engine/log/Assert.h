#pragma once
// SCOUR_ASSERT(condition, "the likely cause"): a check for a programmer error, not for bad data.
// Builds with SCOUR_ASSERTS (the test and sanitizer builds) stop at once with the message, so the slip
// is found where it happened; other builds log it as an error line and go on.
namespace engine::detail {
void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace engine::detail

#define SCOUR_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
