#pragma once
// What the phone's back button (Escape on a desktop) does on a screen or a dialog. The top dialog
// takes the press first; with no dialog open, the scene's own component does (see BackKey).
class IBackHandler {
public:
    virtual ~IBackHandler() = default;
    virtual void OnBackPressed() = 0;
};
