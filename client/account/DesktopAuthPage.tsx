// "/desktop-auth": the handoff page the desktop host opens in the system browser. It runs the
// provider's own web sign-in (which refuses the host's local origin) and finishes, once, by
// sending the browser to the host's loopback listener with the token, or with the error.

import { useEffect, useRef, useState } from "react";
import { isDesktopHost, type AuthProviders } from "../protocol";
import { Spinner } from "../ui";
import { AuthShell } from "./AuthShell";
import { loopbackAddress, parseHandoff, type HandoffOutcome } from "./handoff";
import { AppleMark } from "./providerMarks";
import { loadAppleLibrary, loadGoogleLibrary } from "./providerLibraries";
import { useAuthProviders } from "./useAuthProviders";
import { messageOf } from "./validation";

const DESKTOP_ONLY = "This page can only be opened by the Tuvo desktop app.";

function useFinisher(port: string, state: string | null) {
  const finished = useRef(false);
  const [failure, setFailure] = useState<string | null>(null);
  const finish = (outcome: HandoffOutcome): void => {
    if (finished.current) return;
    finished.current = true;
    if (outcome.kind === "failed") setFailure(outcome.message);
    window.location.replace(loopbackAddress(port, state, outcome));
  };
  return { finish, failure };
}

function GoogleButton({
  clientId,
  onDone,
}: {
  clientId: string;
  onDone(outcome: HandoffOutcome): void;
}) {
  const holder = useRef<HTMLDivElement>(null);
  const [unavailable, setUnavailable] = useState(false);
  const done = useRef(onDone);
  done.current = onDone;
  useEffect(() => {
    let live = true;
    loadGoogleLibrary().then(
      (google) => {
        if (!live || !holder.current) return;
        google.accounts.id.initialize({
          client_id: clientId,
          callback: (answer) =>
            done.current(
              answer.credential
                ? { kind: "token", idToken: answer.credential, name: null }
                : { kind: "failed", message: "Sign-in failed" },
            ),
        });
        google.accounts.id.renderButton(holder.current, {
          type: "standard",
          theme: "outline",
          size: "large",
          shape: "pill",
          text: "continue_with",
          logo_alignment: "center",
          width: 280,
        });
      },
      () => {
        if (!live) return;
        setUnavailable(true);
        // Tell the app at once rather than leaving it waiting for its time limit.
        done.current({ kind: "failed", message: "Google sign-in is unavailable right now." });
      },
    );
    return () => {
      live = false;
    };
  }, [clientId]);
  if (unavailable) {
    return (
      <p className="auth-message auth-message--error" role="alert">
        Google sign-in is unavailable right now.
      </p>
    );
  }
  return <div ref={holder} className="auth-provider-slot" />;
}

function AppleButton({
  clientId,
  onDone,
}: {
  clientId: string;
  onDone(outcome: HandoffOutcome): void;
}) {
  const [busy, setBusy] = useState(false);
  async function start(): Promise<void> {
    setBusy(true);
    try {
      const apple = await loadAppleLibrary();
      apple.auth.init({
        clientId,
        scope: "name email",
        redirectURI: `${window.location.origin}/`,
        usePopup: true,
      });
      const answer = await apple.auth.signIn();
      const name = [answer.user?.name?.firstName, answer.user?.name?.lastName]
        .filter((part): part is string => !!part)
        .join(" ");
      onDone({ kind: "token", idToken: answer.authorization.id_token, name: name || null });
    } catch (failure) {
      const kind = (failure as { error?: unknown } | null)?.error;
      if (kind === "popup_closed_by_user" || kind === "user_cancelled_authorize") {
        onDone({ kind: "cancelled" });
      } else {
        onDone({ kind: "failed", message: messageOf(failure, "Sign-in failed") });
      }
    } finally {
      setBusy(false);
    }
  }
  return (
    <button
      type="button"
      className="auth-social__button"
      disabled={busy}
      onClick={() => void start()}
    >
      <AppleMark />
      <span>Continue with Apple</span>
    </button>
  );
}

function Handoff({
  provider,
  providers,
  port,
  state,
}: {
  provider: "google" | "apple";
  providers: AuthProviders;
  port: string;
  state: string | null;
}) {
  const { finish, failure } = useFinisher(port, state);
  const name = provider === "google" ? "Google" : "Apple";
  const clientId = provider === "google" ? providers.googleClientId : providers.appleClientId;
  useEffect(() => {
    if (!clientId) finish({ kind: "failed", message: `${name} sign-in is unavailable right now.` });
    // Once: the finisher ignores every later outcome anyway.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [clientId, name]);
  return (
    <>
      <h1 id="handoff-title" className="auth-title">
        Continue with {name}
      </h1>
      <p className="auth-subtitle">Finish signing in below, then return to the Tuvo app.</p>
      <div className="auth-handoff">
        {!clientId ? (
          <p className="auth-message auth-message--error" role="alert">
            {name} sign-in is unavailable right now.
          </p>
        ) : provider === "google" ? (
          <GoogleButton clientId={clientId} onDone={finish} />
        ) : (
          <AppleButton clientId={clientId} onDone={finish} />
        )}
      </div>
      {failure && (
        <p className="auth-message auth-message--error" role="alert">
          {failure}
        </p>
      )}
    </>
  );
}

function LoadedHandoff({
  provider,
  port,
  state,
}: {
  provider: "google" | "apple";
  port: string;
  state: string | null;
}) {
  const providers = useAuthProviders();
  if (providers.status === "loading") {
    return (
      <div className="auth-handoff" role="status">
        <Spinner size={16} /> Loading…
      </div>
    );
  }
  if (providers.status === "failed") {
    return (
      <p className="auth-message auth-message--error" role="alert">
        Could not reach Tuvo. Check your connection and try again.
      </p>
    );
  }
  return <Handoff provider={provider} providers={providers.providers} port={port} state={state} />;
}

export default function DesktopAuthPage() {
  const [handoff] = useState(() => parseHandoff(window.location.search));
  // The providers' libraries run only in the system browser, never inside the desktop host.
  const usable = handoff.provider !== null && handoff.port !== null && !isDesktopHost();
  return (
    <AuthShell labelledBy="handoff-title">
      {usable && handoff.provider && handoff.port ? (
        <LoadedHandoff provider={handoff.provider} port={handoff.port} state={handoff.state} />
      ) : (
        <p id="handoff-title" className="auth-message auth-message--error" role="alert">
          {DESKTOP_ONLY}
        </p>
      )}
    </AuthShell>
  );
}
