#pragma once
// A marker type of the shared code base: no members and no behaviour.
class ModalComponent {};
