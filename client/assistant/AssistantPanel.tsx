// The panel above the launcher: its header, then the disclosure until the person agrees, or the
// transcript with the starter chips, the voice strip and the composer.

import { Mic, MicOff, Send, X } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, type KeyboardEvent } from "react";
import { useEscapeLayer } from "../services";
import { useAiConsent } from "../services/aiConsent";
import { Button, IconButton } from "../ui";
import mascot from "./art/mascot.svg";
import { ConsentGate } from "./ConsentGate";
import { STARTERS, STARTERS_INTRO } from "./starters";
import { TurnView } from "./TurnView";
import type { AssistantChat } from "./useAssistantChat";
import type { VoiceMode } from "./voice/useVoiceMode";

export interface AssistantPanelProps {
  chat: AssistantChat;
  voice: VoiceMode;
  composer: string;
  onComposerChange(text: string): void;
  onSend(text: string): void;
  onNewChat(): void;
  onClose(): void;
  /** Set by the bubble when the panel should take the keyboard focus. */
  composerRef: React.RefObject<HTMLTextAreaElement | null>;
}

function VoiceStrip({ voice, inFlight }: { voice: VoiceMode; inFlight: boolean }) {
  if (voice.blocked)
    return (
      <div className="tuvo-voice tuvo-voice--blocked" role="alert">
        {voice.blocked}
      </div>
    );
  if (!voice.on) return null;
  let text = "Voice on — keep talking, or tap the mic to stop.";
  if (inFlight) text = "Thinking…";
  else if (voice.listening)
    text = voice.interim || 'Listening… say "confirm" or "cancel" for prompts.';
  return (
    <div className="tuvo-voice" aria-live="polite">
      {text}
    </div>
  );
}

export function AssistantPanel(props: AssistantPanelProps) {
  const { chat, voice, composer, onComposerChange, onSend, onNewChat, onClose, composerRef } =
    props;
  const consent = useAiConsent();
  const panel = useRef<HTMLElement>(null);
  const transcript = useRef<HTMLDivElement>(null);
  useEscapeLayer(onClose, () => panel.current);

  useEffect(() => {
    composerRef.current?.focus();
  }, [composerRef, consent]);

  // The end of the transcript stays in view as turns come and go.
  useLayoutEffect(() => {
    const el = transcript.current;
    el?.scrollTo?.({ top: el.scrollHeight, behavior: "smooth" });
  }, [chat.turns.length, chat.inFlight]);

  // The composer grows with its text.
  useLayoutEffect(() => {
    const el = composerRef.current;
    if (!el) return;
    el.style.height = "auto";
    el.style.height = `${el.scrollHeight}px`;
  }, [composer, composerRef]);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      onSend(composer);
    }
  };

  const sentAny = chat.turns.some((t) => t.role === "user");
  const blank = composer.trim() === "";

  return (
    <section ref={panel} className="tuvo-panel" role="dialog" aria-label="Tuvo assistant">
      <header className="tuvo-panel__head">
        <img className="tuvo-panel__avatar" src={mascot} alt="" />
        <div className="tuvo-panel__names">
          <strong>Tuvo</strong>
          <span>your task sidekick</span>
        </div>
        <Button size="sm" variant="ghost" disabled={chat.inFlight} onClick={onNewChat}>
          New chat
        </Button>
        <IconButton label="Close" icon={X} onClick={onClose} />
      </header>
      {!consent ? (
        <ConsentGate onNotNow={onClose} />
      ) : (
        <>
          <div ref={transcript} className="tuvo-transcript" role="log" aria-label="Conversation">
            {chat.turns.map((turn) => (
              <TurnView
                key={turn.key}
                turn={turn}
                inFlight={chat.inFlight}
                onConfirm={chat.confirm}
                onCancel={chat.cancel}
                onLeave={onClose}
              />
            ))}
            {chat.inFlight && (
              <div className="tuvo-typing" role="status" aria-label="Tuvo is thinking">
                <span />
                <span />
                <span />
              </div>
            )}
          </div>
          {!sentAny && (
            <div className="tuvo-starters">
              {chat.turns.length === 0 && <p className="tuvo-starters__intro">{STARTERS_INTRO}</p>}
              <div className="tuvo-starters__chips">
                {STARTERS.map((s) => (
                  <Button
                    key={s.label}
                    size="sm"
                    disabled={chat.inFlight}
                    onClick={() => onSend(s.message)}
                  >
                    {s.label}
                  </Button>
                ))}
              </div>
            </div>
          )}
          <VoiceStrip voice={voice} inFlight={chat.inFlight} />
          <div className="tuvo-composer">
            <textarea
              ref={composerRef}
              rows={1}
              aria-label="Message Tuvo"
              placeholder={voice.listening ? "Listening…" : "Ask Tuvo…"}
              value={composer}
              onChange={(e) => onComposerChange(e.target.value)}
              onKeyDown={onKeyDown}
            />
            {voice.available && (
              <IconButton
                label={voice.on ? "Turn off voice" : "Talk to Tuvo"}
                icon={voice.on ? MicOff : Mic}
                pressed={voice.on}
                title={voice.on ? "Voice on — tap to stop" : undefined}
                tooltip={!voice.on}
                onClick={voice.toggle}
              />
            )}
            <IconButton
              label="Send"
              icon={Send}
              variant="primary"
              disabled={chat.inFlight || blank}
              onClick={() => onSend(composer)}
            />
          </div>
        </>
      )}
    </section>
  );
}
