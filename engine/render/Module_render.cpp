namespace { [[maybe_unused]] int unused_ = 0; }
