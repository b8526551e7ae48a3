// The toast store as the data layer's tests read it: what is shown, and the user's answers.

export { dismiss, getToasts, resetToastsForTest, takeToastAction } from "../../services/toasts";
