/*
 * Edits one line of text from keyboard events while the field has focus. The text is stored as
 * UTF-8, but each edit decodes it to code points, because the caret and the limit count those, and
 * encodes it again. ActivateInputField and DeactivateInputField only change UISelection; the focus
 * flag itself changes in OnSelect and OnDeselect. Edits call Refresh before onValueChanged, so
 * listeners find the text component already up to date.
 */
#include "engine/render/InputField.h"

#include "engine/core/Time.h"
#include "engine/render/KeyCode.h"
#include "engine/render/RenderEnums.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UISelection.h"
#include "engine/render/Utf8.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <cmath>

namespace {
double Clock() { return Time::realtimeSinceStartup; }
}  // namespace

void InputField::Reflect(TypeInfo& t) {
    Selectable::Reflect(t);
    t.Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("caretColor", &InputField::caretColor)
        .Field("text", [](Component* c, const Json& j, LoadContext& ctx) {
            // Loading goes through the setter, so the text is cut to the limit held at that moment
            // and no event fires.
            std::string s;
            if (!FieldCodec<std::string>::Read(s, j, ctx)) return false;
            static_cast<InputField*>(c)->SetTextWithoutNotify(s);
            return true;
        });
}

// Refresh skips components that are still unset when the text is loaded, so the display is brought
// up to date here.
void InputField::Start() { Refresh(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    // The check keeps a field being disabled from dropping another field's selection.
    if (UISelection::Current() == this) UISelection::Clear();
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

// Applies the limit but not contentType, which filters only inserted text. The caret is pulled
// back when the text gets shorter, from 8 to 3 for a three-character value, and otherwise stays
// where it was.
void InputField::SetTextWithoutNotify(const std::string& value) {
    std::u32string chars = DecodeUtf8(value);
    if (characterLimit > 0 && static_cast<int>(chars.size()) > characterLimit) chars.resize(static_cast<size_t>(characterLimit));
    text_ = EncodeUtf8(chars);
    caret_ = std::min(caret_, static_cast<int>(chars.size()));
    Refresh();
}

void InputField::SetText(const std::string& value) {
    std::string before = text_;
    SetTextWithoutNotify(value);
    // Compares the text after the cut: setting "abcdef" over "abc" with a limit of 3 raises no
    // event.
    if (text_ != before) onValueChanged.Invoke(text_);
}

bool InputField::Accepts(char32_t ch, int pos, const std::u32string& current) const {
    if (ch < 0x20 || ch == 0x7F) return false;   // one line, no control characters
    auto isDigit = [](char32_t c) { return c >= '0' && c <= '9'; };
    bool hasMinus = !current.empty() && current[0] == '-';
    switch (contentType) {
        case InputContentType::Standard: return true;
        case InputContentType::IntegerNumber:
            // Nothing may go before the minus: in "-5" a 7 is refused at position 0 but accepted
            // at 1, giving "-75".
            if (isDigit(ch)) return !(hasMinus && pos == 0);
            return ch == '-' && pos == 0 && !hasMinus;
        case InputContentType::DecimalNumber:
            if (isDigit(ch)) return !(hasMinus && pos == 0);
            if (ch == '-') return pos == 0 && !hasMinus;
            return ch == '.' && current.find(U'.') == std::u32string::npos && !(hasMinus && pos == 0);
        case InputContentType::Alphanumeric:
            return isDigit(ch) || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    }
    return false;
}

void InputField::Insert(const std::string& utf8) {
    std::u32string chars = DecodeUtf8(text_);
    bool changed = false;
    for (char32_t ch : DecodeUtf8(utf8)) {
        if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit) break;
        // A refused character is skipped and the rest go on, each checked against the text built
        // so far: "1-2" put into an empty IntegerNumber field leaves "12". The whole string raises
        // one event.
        if (!Accepts(ch, caret_, chars)) continue;
        // Relies on the caret lying between 0 and the text's length, which each edit, caret key
        // and setter keeps true.
        chars.insert(chars.begin() + caret_, ch);
        ++caret_;
        changed = true;
    }
    if (!changed) return;
    text_ = EncodeUtf8(chars);
    focusTime_ = Clock();   // the caret shows while typing
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (IsActiveAndEnabled() && IsInteractable()) UISelection::Set(this);
}

void InputField::DeactivateInputField() {
    if (UISelection::Current() == this) UISelection::Clear();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    focused_ = true;
    focusTime_ = Clock();
    // Focus puts the caret at the end, wherever the click landed.
    caret_ = static_cast<int>(DecodeUtf8(text_).size());
    Refresh();
}

void InputField::OnDeselect() {
    // Lets onEndEdit fire once per focus; the flag is cleared before the event, so a listener
    // already sees the field unfocused.
    if (!focused_) return;
    focused_ = false;
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (focused_ && IsInteractable()) Insert(utf8);
}

void InputField::OnKeyDown(KeyCode key) {
    if (!focused_) return;
    std::u32string chars = DecodeUtf8(text_);
    int n = static_cast<int>(chars.size());
    switch (key) {
        case KeyCode::Backspace:
            if (caret_ > 0) {
                // Removes one code point, so a glyph built from several takes as many presses.
                chars.erase(chars.begin() + (caret_ - 1));
                --caret_;
                text_ = EncodeUtf8(chars);
                Refresh();
                onValueChanged.Invoke(text_);
            }
            break;
        case KeyCode::Delete:
            if (caret_ < n) {
                chars.erase(chars.begin() + caret_);
                text_ = EncodeUtf8(chars);
                Refresh();
                onValueChanged.Invoke(text_);
            }
            break;
        case KeyCode::Left: caret_ = std::max(0, caret_ - 1); break;
        case KeyCode::Right: caret_ = std::min(n, caret_ + 1); break;
        case KeyCode::Home: caret_ = 0; break;
        case KeyCode::End: caret_ = n; break;
        case KeyCode::Return:
        // Escape ends the edit just as Return does, and what was typed stays.
        case KeyCode::Escape: DeactivateInputField(); break;
        default: break;
    }
    // Restarts the blink, so the caret is visible right after a key.
    focusTime_ = Clock();
}

bool InputField::CaretVisible() const {
    if (!focused_) return false;
    double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0;
    if (period <= 0) return true;
    // The caret shows in the first half of each period: at 0.85 blinks per second that is about
    // 0.59 of 1.18 seconds. A rate of 0 or less keeps it steady.
    return std::fmod(Clock() - focusTime_, period) < period / 2;
}

// A focused field wakes the loop when its caret blinks; otherwise it needs no frames.
double InputField::SecondsUntilDue() const {
    double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0;
    if (!focused_ || period <= 0) return kNotDue;
    // Time to the next switch between shown and hidden, which comes every half period: at 0.5
    // blinks per second and 2.3 seconds after the restart, 1 - 0.3 = 0.7 seconds.
    return period / 2 - std::fmod(Clock() - focusTime_, period / 2);
}

void InputField::RenderCaret(RenderFrame& frame) {
    Text* t = textComponent.Get();
    if (!t || !CaretVisible()) return;
    Vec2 foot;
    float height = 0;
    if (!t->CaretPosition(caret_, foot, height)) return;
    Affine2D fieldToPixels = frame.toPixels;
    // The caret position is in the text node's space while the frame maps the field's, so read
    // from the right this goes from text to world to field to pixels.
    frame.toPixels = fieldToPixels * node()->WorldToLocal() * t->node()->LocalToWorld();
    Color c = caretColor;
    c.a *= frame.alpha;
    frame.AddQuad(foot, foot + Vec2{2, height}, {0, 0}, {1, 1}, c);
    frame.Submit(0, this);
    // Puts the field's transform back, or whatever is drawn next with this frame would land in the
    // text's space.
    frame.toPixels = fieldToPixels;
}
