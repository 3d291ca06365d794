#pragma once
// Plays an animation in the Image on its node: each frame for its own delay, looping, drawn with
// point filtering (a promotion picture keeps its hard pixels when scaled). The loop is woken only
// when the next frame is due.
//
//   node->AddComponent<Image>();
//   node->AddComponent<AnimatedImage>()->Play(std::move(gif));
#include "engine/core/Component.h"
#include "engine/platform/GifDecoder.h"

#include <memory>
#include <vector>

struct Sprite;

class AnimatedImage : public Component {
public:
    // Takes the frames over (their pixels move into sprites) and shows the first at once.
    void Play(GifAnimation animation);
    // Keeps the frame shown now.
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    size_t FrameCount() const { return frames_.size(); }
    size_t CurrentFrame() const { return current_; }
    const std::shared_ptr<Sprite>& FrameSprite(size_t index) const { return frames_.at(index); }

protected:
    void Update() override;
    double SecondsUntilDue() const override;

private:
    void Show();
    std::vector<std::shared_ptr<Sprite>> frames_;
    std::vector<double> delays_;   // seconds
    size_t current_ = 0;
    double shownFor_ = 0;          // real seconds the current frame has been shown
    bool playing_ = false;
};
