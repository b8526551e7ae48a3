// The sign-in screen: e-mail sign-in, sign-up and forgotten password, and social sign-in through
// the system browser where the service offers a provider. Shown by the frame whenever nobody is
// signed in; a successful sign-in stores the user, and the frame takes over.

import { ArrowRight, ChevronRight, KeyRound, ShieldCheck, Star, WifiOff } from "lucide-react";
import { useEffect, useRef, useState, type FormEvent } from "react";
import { useLocation, useNavigate } from "react-router";
import { isDesktopHost, api, type SocialProvider } from "../protocol";
import { Button, Checkbox, Field } from "../ui";
import { Footer } from "../viewKit/footer/Footer";
import { readAuthParams } from "./authParams";
import { BrandLogo } from "./BrandLogo";
import { desktopSocialSignIn, isCancellation } from "./desktopSocial";
import { PRIVACY_URL, TERMS_URL } from "./legalLinks";
import { PasswordInput } from "./PasswordInput";
import { login, oauthSignIn, register } from "./session";
import { SocialButtons } from "./SocialButtons";
import { useAuthProviders } from "./useAuthProviders";
import { messageOf, validateSubmission, type AuthMode } from "./validation";
import "./auth.css";

export const ACCOUNT_DELETED_NOTICE = "Your account has been deleted successfully.";
export const FORGOT_NOTICE =
  "If an account exists for that address, we've sent a link to reset your password. Check your inbox.";

const PROVIDER_NAMES: Record<SocialProvider, string> = { google: "Google", apple: "Apple" };

function Testimonial() {
  return (
    <figure className="auth-testimonial">
      <div className="auth-testimonial__stars" aria-label="Five stars">
        {[0, 1, 2, 3, 4].map((i) => (
          <Star key={i} size={14} fill="currentColor" strokeWidth={0} aria-hidden="true" />
        ))}
      </div>
      <blockquote>“My lists, notes and plans finally live in one calm place.”</blockquote>
      <figcaption>Maya R., product designer</figcaption>
    </figure>
  );
}

function TrustNotes() {
  return (
    <ul className="auth-trust">
      <li>
        <ShieldCheck size={14} strokeWidth={1.75} aria-hidden="true" />
        Private by design
      </li>
      <li>
        <WifiOff size={14} strokeWidth={1.75} aria-hidden="true" />
        Works offline
      </li>
      <li>
        <KeyRound size={14} strokeWidth={1.75} aria-hidden="true" />
        Your data stays yours
      </li>
    </ul>
  );
}

export default function AuthPage() {
  const location = useLocation();
  const navigate = useNavigate();
  const [start] = useState(() => location);
  const [params] = useState(() => readAuthParams(start.search));
  const invited = params.invite !== null;
  const [mode, setMode] = useState<AuthMode>(params.accountDeleted ? "login" : "register");
  const [email, setEmail] = useState(invited ? (params.inviteEmail ?? "") : "");
  const [password, setPassword] = useState("");
  const [formOpen, setFormOpen] = useState(invited && params.inviteEmail !== null);
  const [marketingOptIn, setMarketingOptIn] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(
    params.accountDeleted ? ACCOUNT_DELETED_NOTICE : null,
  );
  const [busy, setBusy] = useState(false);
  const socialInFlight = useRef(false);
  const providers = useAuthProviders();

  // The notice is shown once: a reload must not repeat it.
  useEffect(() => {
    if (!params.accountDeleted) return;
    const query = new URLSearchParams(start.search);
    query.delete("account-deleted");
    const rest = query.toString();
    navigate(
      { pathname: start.pathname, search: rest ? `?${rest}` : "", hash: start.hash },
      { replace: true },
    );
  }, [params.accountDeleted, navigate, start]);

  const offered = providers.status === "ready" && isDesktopHost() ? providers.providers : null;
  const google = !!offered?.googleClientId;
  const apple = !!offered?.appleClientId;
  const socialOffered = mode !== "forgot" && (google || apple);
  const showForm = !socialOffered || formOpen;

  const switchMode = (next: AuthMode): void => {
    setMode(next);
    setError(null);
    setNotice(null);
  };

  const edit = (change: () => void): void => {
    setFormOpen(true);
    change();
  };

  async function submit(event: FormEvent<HTMLFormElement>): Promise<void> {
    event.preventDefault();
    setError(null);
    setNotice(null);
    if (mode === "forgot") {
      setBusy(true);
      try {
        await api.forgotPassword(email.trim());
        setNotice(FORGOT_NOTICE);
      } catch (failure) {
        setError(messageOf(failure));
      } finally {
        setBusy(false);
      }
      return;
    }
    const problem = validateSubmission(mode, email, password);
    if (problem) {
      setError(problem);
      return;
    }
    setBusy(true);
    try {
      if (mode === "login") {
        await login(email, password);
      } else {
        await register({
          email: email.trim(),
          password,
          referralCode: params.referralCode ?? undefined,
          marketingOptIn,
        });
      }
    } catch (failure) {
      setError(messageOf(failure));
    } finally {
      setBusy(false);
    }
  }

  async function runSocialSignIn(provider: SocialProvider): Promise<void> {
    // A flag rather than the busy state, so a fast double press cannot start two.
    if (socialInFlight.current) return;
    socialInFlight.current = true;
    setError(null);
    setBusy(true);
    try {
      const credential = await desktopSocialSignIn(provider);
      setNotice(null);
      await oauthSignIn(provider, credential.idToken, {
        name: credential.name,
        referralCode: params.referralCode,
        // No marketing control on this route, and silence is not consent.
        marketingOptIn: false,
      });
    } catch (failure) {
      if (!isCancellation(failure)) {
        setError(
          messageOf(
            failure,
            `Could not sign in with ${PROVIDER_NAMES[provider]}. Please try again.`,
          ),
        );
      }
    } finally {
      socialInFlight.current = false;
      setBusy(false);
    }
  }

  const submitLabel =
    mode === "login" ? "Log in" : mode === "register" ? "Sign up" : "Send reset link";

  return (
    <div className="auth-page">
      <div className="auth-decoration" aria-hidden="true" />
      <main className="auth-card" aria-labelledby="auth-title">
        <BrandLogo />
        <header className="auth-head">
          <h1 id="auth-title" className="auth-title">
            {mode === "forgot" ? (
              "Reset your password"
            ) : (
              <>
                <span>Get your day</span> <span className="auth-title__accent">under control</span>
              </>
            )}
          </h1>
          <p className="auth-subtitle">
            {mode === "forgot"
              ? "Enter your email and we'll send you a link to choose a new password."
              : "Tasks, notes and plans together in one private place."}
          </p>
        </header>

        {mode === "register" && (invited || params.referralCode) && (
          <p className="auth-banner" role="note">
            {invited
              ? "📋 A list has been shared with you — create your account below and it’ll be waiting inside."
              : "🎉 You've been invited to tuvo — create your account below to get started."}
          </p>
        )}

        {mode === "register" && !showForm && <Testimonial />}

        {socialOffered && (
          <>
            <SocialButtons
              google={google}
              apple={apple}
              disabled={busy}
              onChoose={(provider) => void runSocialSignIn(provider)}
            />
            <div className="auth-divider" role="separator">
              <span>or</span>
            </div>
          </>
        )}

        {showForm ? (
          <form className="auth-form" onSubmit={(event) => void submit(event)} noValidate>
            <Field
              label="Email"
              type="email"
              name="email"
              autoComplete="email"
              placeholder="Email address"
              required
              value={email}
              disabled={busy}
              onChange={(event) => edit(() => setEmail(event.target.value))}
            />
            {mode !== "forgot" && (
              <PasswordInput
                label="Password"
                name="password"
                autoComplete={mode === "login" ? "current-password" : "new-password"}
                placeholder={mode === "login" ? "Password" : "At least 8 characters"}
                minLength={8}
                required
                value={password}
                disabled={busy}
                onChange={(event) => edit(() => setPassword(event.target.value))}
              />
            )}
            {mode === "login" && (
              <button
                type="button"
                className="auth-link-button auth-forgot"
                onClick={() => switchMode("forgot")}
              >
                Forgot password?
              </button>
            )}
            <Button
              type="submit"
              variant="primary"
              size="lg"
              block
              disabled={busy}
              iconEnd={mode === "forgot" || busy ? undefined : ArrowRight}
            >
              {busy ? "…" : submitLabel}
            </Button>
            {mode === "register" && (
              <Checkbox
                className="auth-marketing"
                checked={marketingOptIn}
                onChange={setMarketingOptIn}
                aria-label="Receive occasional emails with best practices, tips and tricks, and other news"
                label="Email me occasional tips, best practices, and product news."
              />
            )}
          </form>
        ) : (
          <Button block size="lg" onClick={() => setFormOpen(true)}>
            Use email instead
          </Button>
        )}

        {error && (
          <p className="auth-message auth-message--error" role="alert">
            {error}
          </p>
        )}
        {notice && (
          <p className="auth-message auth-message--notice" role="status">
            {notice}
          </p>
        )}

        {mode !== "forgot" && <TrustNotes />}

        {mode === "register" && (
          <p className="auth-legal">
            By continuing, you agree to the{" "}
            <a href={TERMS_URL} target="_blank" rel="noopener noreferrer">
              Terms
            </a>{" "}
            and{" "}
            <a href={PRIVACY_URL} target="_blank" rel="noopener noreferrer">
              Privacy Policy
            </a>
            .
          </p>
        )}

        <p className="auth-switch">
          {mode === "login" && (
            <button
              type="button"
              className="auth-link-button"
              onClick={() => switchMode("register")}
            >
              Don't have an account? <strong>Sign up</strong>
              <ChevronRight size={14} aria-hidden="true" />
            </button>
          )}
          {mode === "register" && (
            <button type="button" className="auth-link-button" onClick={() => switchMode("login")}>
              Already have an account? <strong>Log in</strong>
              <ChevronRight size={14} aria-hidden="true" />
            </button>
          )}
          {mode === "forgot" && (
            <button type="button" className="auth-link-button" onClick={() => switchMode("login")}>
              Back to sign in
            </button>
          )}
        </p>
      </main>
      <Footer />
    </div>
  );
}
