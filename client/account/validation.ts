// The sign-in form's own checks before anything is sent (the service validates again).

export type AuthMode = "login" | "register" | "forgot";

/** A run without blanks or at-signs, "@", a run, ".", a run (the last dot decides). */
const EMAIL_SHAPE = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export const MIN_PASSWORD = 8;

export function isPlausibleEmail(email: string): boolean {
  return EMAIL_SHAPE.test(email.trim());
}

/** The message that stops a submission, or null when it may go to the service. */
export function validateSubmission(mode: AuthMode, email: string, password: string): string | null {
  if (mode === "forgot") return null;
  if (password.trim() === "") return "Password cannot be blank or only spaces.";
  if (mode === "register") {
    if (!isPlausibleEmail(email)) return "Please enter a valid email address.";
    if (password.length < MIN_PASSWORD) return "Password must be at least 8 characters.";
  }
  return null;
}

/** The error text of a failed call: its own message, else the fallback. */
export function messageOf(error: unknown, fallback = "Something went wrong"): string {
  if (error instanceof Error && error.message.trim() !== "") return error.message;
  if (typeof error === "string" && error.trim() !== "") return error;
  return fallback;
}
