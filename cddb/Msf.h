#pragma once
// A position on an audio CD in minutes, seconds and frames (75 frames a second).
#include <cstdint>

struct CMsf {
    static constexpr std::int32_t kFramesPerSecond = 75;

    std::int32_t minute = 0;
    std::int32_t second = 0;  // 0 to 59
    std::int32_t frame = 0;   // 0 to 74

    // Absolute frame count.
    constexpr std::int64_t Frames() const noexcept {
        return (static_cast<std::int64_t>(minute) * 60 + second) * kFramesPerSecond + frame;
    }
    // Whole seconds; the frames are dropped, never rounded.
    constexpr std::int64_t Seconds() const noexcept { return static_cast<std::int64_t>(minute) * 60 + second; }

    static constexpr CMsf FromFrames(std::int64_t frames) noexcept {
        return CMsf{static_cast<std::int32_t>(frames / (60 * kFramesPerSecond)),
                    static_cast<std::int32_t>((frames / kFramesPerSecond) % 60),
                    static_cast<std::int32_t>(frames % kFramesPerSecond)};
    }

    constexpr bool operator==(const CMsf&) const = default;
};
