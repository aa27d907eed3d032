// Keeps the gui library non-empty until the first window lands.
namespace gui {
void placeholder() {}
} // namespace gui
