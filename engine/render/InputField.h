#pragma once
// A one-line text field: a click focuses it (keyboard text input starts), typing edits at the caret,
// Return or a click elsewhere ends the edit. IntegerNumber fields take digits and a leading minus
// only; characterLimit (0 = none) caps the length in characters.
#include "engine/render/Selectable.h"
#include "engine/render/Text.h"
#include "engine/render/UIValueEvent.h"

#include <string>

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler {
public:
    static void Reflect(TypeInfo& t);

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    InputContentType contentType = InputContentType::Standard;
    float caretBlinkRate = 0.85f;   // blinks per second
    Color caretColor = Color::Rgb255(0x2B, 0x2D, 0x42);

    UIValueEvent<std::string> onValueChanged;
    UIValueEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit) and tells onValueChanged when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return focused_; }
    int CaretPosition() const { return caret_; }   // in characters
    bool CaretVisible() const;

    // Typed text: filtered by contentType and the limit, inserted at the caret.
    void Insert(const std::string& utf8);
    // Whether `ch` may go in at character position `pos` of `current` for this content type.
    bool Accepts(char32_t ch, int pos, const std::u32string& current) const;

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKeyDown(KeyCode key) override;

    // Draws the caret (the render system calls it after the text).
    void RenderCaret(RenderFrame& frame);

protected:
    void Start() override;
    // Nothing to do each frame, but the override keeps the field where the loop asks when its
    // caret next blinks (SecondsUntilDue).
    void LateUpdate() override {}
    double SecondsUntilDue() const override;
    void OnDisable() override;

private:
    void Refresh();
    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
    double focusTime_ = 0;
};
