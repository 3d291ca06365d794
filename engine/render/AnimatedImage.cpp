/*
 * Turns decoded frames into sprites and steps through them by elapsed unscaled time. Play fills
 * frames_ and delays_ in parallel, so current_ indexes both; Update advances it, and
 * SecondsUntilDue reports the time left from the same two values.
 */
#include "engine/render/AnimatedImage.h"

#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/resources/Sprite.h"

#include <algorithm>

void AnimatedImage::Play(GifAnimation animation) {
    frames_.clear();
    delays_.clear();
    for (GifFrame& frame : animation.frames) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "frame_" + std::to_string(frames_.size());
        sprite->atlas = "animation";
        sprite->pixelWidth = animation.width;
        sprite->pixelHeight = animation.height;
        sprite->pixels = std::make_shared<const std::vector<uint8_t>>(std::move(frame.rgba));
        sprite->pointFilter = true;
        frames_.push_back(std::move(sprite));
        delays_.push_back(std::max(frame.delayMs, GifDecoder::kMinDelayMs) / 1000.0);   // never a frame of no time
    }
    current_ = 0;
    shownFor_ = 0;
    playing_ = !frames_.empty();
    Show();
}

void AnimatedImage::Show() {
    if (Image* image = GetComponent<Image>()) image->sprite = frames_.empty() ? nullptr : frames_[current_];
}

void AnimatedImage::Update() {
    if (!playing_ || frames_.size() < 2) return;
    shownFor_ += Time::unscaledDeltaTime;
    const size_t before = current_;
    // A late update may pass several frames, and the remainder carries over: with delays of 0.1 s,
    // 0.25 s shown on frame 0 moves to frame 2 with 0.05 s already used.
    while (shownFor_ >= delays_[current_]) {
        shownFor_ -= delays_[current_];
        current_ = (current_ + 1) % frames_.size();
    }
    if (current_ != before) Show();
}

double AnimatedImage::SecondsUntilDue() const {
    if (!playing_ || frames_.size() < 2) return kNotDue;
    return std::max(0.0, delays_[current_] - shownFor_);
}
