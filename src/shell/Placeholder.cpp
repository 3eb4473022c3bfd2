// Keeps quillet_ui non-empty until the shell lands.
namespace quillet { void uiPlaceholder() {} }
