// "/reset-password?token=…", reached from the e-mailed link: choose a new password.

import { useState, type FormEvent } from "react";
import { useSearchParams } from "react-router";
import { Button } from "../ui";
import { AuthShell } from "./AuthShell";
import { PasswordInput } from "./PasswordInput";
import { messageOf } from "./validation";
import { api } from "../protocol";

export default function ResetPasswordPage() {
  const [search] = useSearchParams();
  const token = search.get("token") ?? "";
  const [password, setPassword] = useState("");
  const [confirmation, setConfirmation] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState(false);

  if (!token) {
    return (
      <AuthShell labelledBy="reset-title">
        <h1 id="reset-title" className="auth-title">
          Invalid link
        </h1>
        <p className="auth-subtitle">
          This password-reset link is missing its token. Request a new one from the sign-in screen.
        </p>
        <a className="auth-back" href="/">
          Back to sign in
        </a>
      </AuthShell>
    );
  }

  if (done) {
    return (
      <AuthShell labelledBy="reset-title">
        <h1 id="reset-title" className="auth-title">
          Password updated
        </h1>
        <p className="auth-subtitle">
          Your password has been changed. You can now sign in with your new password.
        </p>
        <Button variant="primary" size="lg" block onClick={() => window.location.assign("/")}>
          Go to sign in
        </Button>
      </AuthShell>
    );
  }

  async function submit(event: FormEvent<HTMLFormElement>): Promise<void> {
    event.preventDefault();
    setError(null);
    if (password !== confirmation) {
      setError("Passwords do not match.");
      return;
    }
    setBusy(true);
    try {
      await api.resetPassword(token, password);
      setDone(true);
    } catch (failure) {
      setError(messageOf(failure));
    } finally {
      setBusy(false);
    }
  }

  return (
    <AuthShell labelledBy="reset-title">
      <h1 id="reset-title" className="auth-title">
        Choose a new password
      </h1>
      <p className="auth-subtitle">Enter a new password for your account.</p>
      <form className="auth-form" onSubmit={(event) => void submit(event)}>
        <PasswordInput
          label="New password"
          name="new-password"
          autoComplete="new-password"
          placeholder="At least 8 characters"
          minLength={8}
          required
          value={password}
          disabled={busy}
          onChange={(event) => setPassword(event.target.value)}
        />
        <PasswordInput
          label="Confirm new password"
          name="confirm-password"
          autoComplete="new-password"
          placeholder="Re-enter your new password"
          minLength={8}
          required
          value={confirmation}
          disabled={busy}
          onChange={(event) => setConfirmation(event.target.value)}
        />
        <Button type="submit" variant="primary" size="lg" block disabled={busy}>
          {busy ? "…" : "Reset password"}
        </Button>
      </form>
      {error && (
        <p className="auth-message auth-message--error" role="alert">
          {error}
        </p>
      )}
    </AuthShell>
  );
}
