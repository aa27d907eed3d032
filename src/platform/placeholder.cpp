namespace platform {
void placeholder() {}
} // namespace platform
