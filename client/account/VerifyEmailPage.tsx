// "/verify-email?token=…", reached from the e-mailed link. The token is single-use, so it is sent
// exactly once per page load, even if the page's start-up runs twice.

import { useEffect, useState } from "react";
import { Button, Spinner } from "../ui";
import { AuthShell } from "./AuthShell";
import { messageOf } from "./validation";
import { api } from "../protocol";

type VerifyState =
  { phase: "verifying" } | { phase: "done" } | { phase: "failed"; message: string };

const sent = new Map<string, Promise<unknown>>();

/** One request per token and page load. */
export function verifyOnce(token: string): Promise<unknown> {
  let pending = sent.get(token);
  if (!pending) {
    pending = api.verifyEmail(token);
    sent.set(token, pending);
  }
  return pending;
}

export default function VerifyEmailPage() {
  const [token] = useState(() => new URLSearchParams(window.location.search).get("token") ?? "");
  const [state, setState] = useState<VerifyState>(() =>
    token
      ? { phase: "verifying" }
      : { phase: "failed", message: "This verification link is missing its token." },
  );

  useEffect(() => {
    if (!token) return;
    let live = true;
    verifyOnce(token).then(
      () => live && setState({ phase: "done" }),
      (failure: unknown) => live && setState({ phase: "failed", message: messageOf(failure) }),
    );
    return () => {
      live = false;
    };
  }, [token]);

  return (
    <AuthShell labelledBy="verify-title">
      {state.phase === "verifying" && (
        <>
          <h1 id="verify-title" className="auth-title">
            Confirming your email…
          </h1>
          <p className="auth-subtitle">One moment.</p>
          <Spinner size={20} />
        </>
      )}
      {state.phase === "done" && (
        <>
          <h1 id="verify-title" className="auth-title">
            Email confirmed
          </h1>
          <p className="auth-subtitle">Thanks — your email address is now verified.</p>
          <Button variant="primary" size="lg" block onClick={() => window.location.assign("/")}>
            Continue
          </Button>
        </>
      )}
      {state.phase === "failed" && (
        <>
          <h1 id="verify-title" className="auth-title">
            Couldn't verify
          </h1>
          <p className="auth-subtitle">{state.message}</p>
          <Button size="lg" block onClick={() => window.location.assign("/")}>
            Back to app
          </Button>
        </>
      )}
    </AuthShell>
  );
}
