// "AI assistant": the bubble on or off, what is shared with the outside AI provider and when, and
// withdrawing the consent given on this device. The shown state follows consent changes made
// elsewhere (the assistant's own panel, another window).

import { Sparkles } from "lucide-react";
import { useSyncExternalStore } from "react";
import { PROD_ORIGIN } from "../../protocol";
import { hasAiConsent, onAiConsentChange, revokeAiConsent } from "../../services/aiConsent";
import { setSetting, useSetting } from "../../services/settings";
import { Button, Switch } from "../../ui";
import { SettingsGroup } from "../page/SettingsGroup";

const PRIVACY_URL = `${PROD_ORIGIN}/privacy`;

export function AiAssistantGroup() {
  const enabled = useSetting("tuvoEnabled");
  const consent = useSyncExternalStore(onAiConsentChange, hasAiConsent, hasAiConsent);
  return (
    <SettingsGroup
      id="assistant"
      title="AI assistant"
      hint="Show or hide Tuvo, and control what it can share"
      icon={Sparkles}
    >
      <Switch
        label="Show the Tuvo assistant — the little floating bubble that opens the AI chat. Turn off to hide it completely."
        checked={enabled}
        onChange={(on) => setSetting("tuvoEnabled", on)}
      />
      <p className="st-text">
        Your chats with Tuvo, and the parts of your workspace it looks up to help you, are sent to
        our outside AI provider only after you agree in the chat. See our{" "}
        <a href={PRIVACY_URL} target="_blank" rel="noreferrer">
          Privacy Policy
        </a>
        .
      </p>
      {consent ? (
        <div className="st-row">
          <p className="st-text">
            You've agreed to share your Tuvo chats with the AI provider on this device.
          </p>
          <Button onClick={revokeAiConsent}>Withdraw consent</Button>
        </div>
      ) : (
        <p className="st-text">
          You haven't agreed on this device — nothing is sent to the AI provider, and Tuvo will ask
          for your permission before your first chat.
        </p>
      )}
    </SettingsGroup>
  );
}
