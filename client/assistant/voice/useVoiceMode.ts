// Hands-free voice mode: while it is on, the panel is open and no turn is in flight, the
// recogniser listens for one utterance (interim text shown live), and what was said is handed on
// when it ends; then it listens again. A blocked microphone turns voice mode off with a message;
// other recognition errors are ignored. Closing the panel stops listening; turning voice off
// aborts and drops the partial text.

import { useCallback, useEffect, useRef, useState } from "react";
import { speechLanguage, speechRecognition, type Recognizer } from "./speech";

export const MIC_BLOCKED_TEXT =
  "Microphone access was blocked. Allow it in your browser settings to talk to Tuvo.";

export interface VoiceModeOptions {
  panelOpen: boolean;
  inFlight: boolean;
  /** Called with what was said; reads the latest state when it fires. */
  onUtterance(text: string): void;
}

export interface VoiceMode {
  available: boolean;
  on: boolean;
  listening: boolean;
  interim: string;
  blocked: string | null;
  toggle(): void;
}

export function useVoiceMode({ panelOpen, inFlight, onUtterance }: VoiceModeOptions): VoiceMode {
  const Recognition = speechRecognition();
  const [on, setOn] = useState(false);
  const [listening, setListening] = useState(false);
  const [interim, setInterim] = useState("");
  const [blocked, setBlocked] = useState<string | null>(null);
  const recognizer = useRef<Recognizer | null>(null);
  const handler = useRef(onUtterance);
  handler.current = onUtterance;
  // Bumped when an utterance ends, so the listening effect runs again.
  const [restart, setRestart] = useState(0);

  const stop = useCallback((drop: boolean) => {
    const current = recognizer.current;
    recognizer.current = null;
    if (!current) return;
    current.onresult = null;
    current.onerror = null;
    current.onend = null;
    if (drop) current.abort();
    else current.stop();
    setListening(false);
    setInterim("");
  }, []);

  const shouldListen = Boolean(Recognition) && on && panelOpen && !inFlight;

  // Starts a listen whenever one may run and none does (again after each utterance).
  useEffect(() => {
    if (!shouldListen || !Recognition || recognizer.current) return;
    const rec = new Recognition();
    rec.lang = speechLanguage();
    rec.interimResults = true;
    rec.continuous = false;
    const finals: string[] = [];
    rec.onresult = (event) => {
      let live = "";
      for (let i = event.resultIndex; i < event.results.length; i += 1) {
        const result = event.results[i];
        const text = result[0]?.transcript ?? "";
        if (result.isFinal) finals.push(text);
        else live += text;
      }
      setInterim(live || finals.join(" "));
    };
    rec.onerror = (event) => {
      if (event.error === "not-allowed" || event.error === "service-not-allowed") {
        setBlocked(MIC_BLOCKED_TEXT);
        setOn(false);
      }
    };
    rec.onend = () => {
      if (recognizer.current !== rec) return;
      recognizer.current = null;
      setListening(false);
      setInterim("");
      const said = finals.join(" ").trim();
      // A new listen starts from the effect once the state settles (unless a turn started).
      setRestart((n) => n + 1);
      if (said) handler.current(said);
    };
    recognizer.current = rec;
    setListening(true);
    try {
      rec.start();
    } catch {
      recognizer.current = null;
      setListening(false);
    }
  }, [shouldListen, Recognition, restart]);

  useEffect(() => {
    if (!panelOpen) stop(false);
  }, [panelOpen, stop]);
  useEffect(() => {
    if (!on) stop(true);
  }, [on, stop]);
  useEffect(() => () => stop(true), [stop]);

  const toggle = useCallback(() => {
    setBlocked(null);
    setOn((value) => !value);
  }, []);

  return { available: Boolean(Recognition), on, listening, interim, blocked, toggle };
}
