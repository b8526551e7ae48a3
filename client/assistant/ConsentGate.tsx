// The disclosure shown before anything is sent: what goes where, and the choice.

import { PROD_ORIGIN } from "../protocol";
import { grantAiConsent } from "../services/aiConsent";
import { Button } from "../ui";

/** The service's privacy page, opened outside the application. */
export const PRIVACY_URL = `${PROD_ORIGIN}/privacy`;

export function ConsentGate({ onNotNow }: { onNotNow(): void }) {
  return (
    <div className="tuvo-consent">
      <h2>Before we chat</h2>
      <p>
        Tuvo is an AI assistant. If you agree, the messages you type here — plus the parts of your
        workspace Tuvo looks up to help you, which can include your list names, task titles and
        details, and notes — are sent to <strong>OpenRouter, Inc.</strong> (our US-based third-party
        AI provider), which processes them to generate a reply. Your data is <strong>never</strong>{" "}
        used to train AI models, and is not shared with anyone else.
      </p>
      <p className="tuvo-consent__note">
        Nothing is sent unless you agree, and you can withdraw consent at any time in Settings → AI
        assistant privacy. See our{" "}
        <a href={PRIVACY_URL} target="_blank" rel="noopener noreferrer">
          Privacy Policy
        </a>{" "}
        for details.
      </p>
      <div className="tuvo-consent__buttons">
        <Button variant="primary" onClick={grantAiConsent}>
          Agree &amp; continue
        </Button>
        <Button variant="ghost" onClick={onNotNow}>
          Not now
        </Button>
      </div>
    </div>
  );
}
