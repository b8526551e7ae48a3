// The assistant "Tuvo": the round launcher at the bottom right of the signed-in frame, the panel
// it opens, and the feedback nudge beside it. The conversation lives here, as long as the frame.

import { useQueryClient } from "@tanstack/react-query";
import { X } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { useLocation } from "react-router";
import { qk, useRefresh } from "../data";
import type { ListNode, TaskNode, User } from "../protocol";
import { useEditor } from "../services/editorController";
import { getOpenNote } from "../services/openNote";
import { useIsMobile } from "../services/useIsMobile";
import { IconButton } from "../ui";
import mascotStill from "./art/mascot.svg";
import mascotMoving from "./art/mascot-animated.svg";
import { AssistantPanel } from "./AssistantPanel";
import { tuvoGreeting } from "./model/greeting";
import { buildViewContext } from "./model/viewContext";
import { readUtterance } from "./model/voiceWords";
import { useAssistantChat } from "./useAssistantChat";
import { useVoiceMode } from "./voice/useVoiceMode";
import "./assistant.css";

export const GREETED_KEY = "tuvo-greeted";
export const NUDGE_DISMISSED_KEY = "tuvo-feedback-nudge-dismissed";
export const NUDGE_DELAY_MS = 3 * 60 * 1000;
export const FEEDBACK_PREFILL = "I've got some feedback: ";
const IDLE_LIMIT_MS = 3000;
const NO_IDLE_DETECTION_MS = 1500;

function readKey(store: () => Storage, key: string): string | null | undefined {
  try {
    return store().getItem(key);
  } catch {
    return undefined; // unreadable
  }
}
function writeKey(store: () => Storage, key: string): void {
  try {
    store().setItem(key, "1");
  } catch {
    // Best-effort.
  }
}
const local = () => localStorage;
const scratch = () => sessionStorage;

/** The looping mascot, swapped in once the interface is idle. */
function useMascot(): string {
  const [src, setSrc] = useState(mascotStill);
  useEffect(() => {
    const show = () => setSrc(mascotMoving);
    if (typeof window.requestIdleCallback === "function") {
      const id = window.requestIdleCallback(show, { timeout: IDLE_LIMIT_MS });
      return () => window.cancelIdleCallback(id);
    }
    const timer = setTimeout(show, NO_IDLE_DETECTION_MS);
    return () => clearTimeout(timer);
  }, []);
  return src;
}

function useFeedbackNudge(signedIn: boolean): [boolean, () => void] {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    if (!signedIn || readKey(local, NUDGE_DISMISSED_KEY) === "1") return;
    const timer = setTimeout(() => setShown(true), NUDGE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [signedIn]);
  const dismiss = useCallback(() => {
    writeKey(local, NUDGE_DISMISSED_KEY);
    setShown(false);
  }, []);
  return [shown, dismiss];
}

export default function TuvoBubble({ user }: { user: User | null }) {
  const [open, setOpen] = useState(false);
  const [composer, setComposer] = useState("");
  const composerRef = useRef<HTMLTextAreaElement>(null);
  const editor = useEditor();
  const narrow = useIsMobile();
  const location = useLocation();
  const client = useQueryClient();
  const refresh = useRefresh();
  const mascot = useMascot();
  const [nudge, dismissNudge] = useFeedbackNudge(user !== null);

  const facts = useRef({ location, editor });
  facts.current = { location, editor };
  const getContext = useCallback(() => {
    const { location: where, editor: open } = facts.current;
    const taskId = open.taskId;
    return buildViewContext({
      pathname: where.pathname,
      lists: client.getQueryData<ListNode[]>(qk.lists()),
      openNote: getOpenNote(),
      editorTaskId: taskId,
      editorTaskTitle: taskId ? client.getQueryData<TaskNode>(qk.subtree(taskId))?.title : null,
      draftOpen: open.draft !== null,
    });
  }, [client]);

  const chat = useAssistantChat({ getContext, onChanged: () => void refresh() });

  const send = useCallback(
    (text: string) => {
      if (chat.send(text)) setComposer("");
    },
    [chat],
  );

  // Voice: what was said approves or cancels a waiting proposal, or is sent.
  const voice = useVoiceMode({
    panelOpen: open,
    inFlight: chat.inFlight,
    onUtterance: (text) => {
      const pending = [...chat.latest()].reverse().find((t) => t.confirmState === "pending");
      const meaning = readUtterance(text, pending !== undefined);
      if (meaning === "confirm" && pending) chat.confirm(pending.key);
      else if (meaning === "cancel" && pending) chat.cancel(pending.key);
      else chat.send(text);
    },
  });

  const greet = useCallback(() => {
    if (!user) return;
    if (readKey(scratch, GREETED_KEY) === "1") return;
    writeKey(scratch, GREETED_KEY);
    chat.reset(tuvoGreeting(user));
  }, [chat, user]);

  const openPanel = useCallback(() => {
    setOpen(true);
    if (chat.latest().length === 0) greet();
  }, [chat, greet]);
  const close = useCallback(() => setOpen(false), []);
  const toggle = () => (open ? close() : openPanel());

  const newChat = useCallback(() => {
    if (chat.inFlight) return;
    setComposer("");
    chat.reset(user ? tuvoGreeting(user) : undefined);
    composerRef.current?.focus();
  }, [chat, user]);

  const hideLauncher = !narrow && (editor.taskId !== null || editor.draft !== null);

  return (
    <>
      {!hideLauncher && (
        <button
          type="button"
          className="tuvo-launcher"
          aria-label={open ? "Close Tuvo assistant" : "Ask Tuvo"}
          aria-expanded={open}
          onClick={toggle}
        >
          {open ? <X size={24} aria-hidden /> : <img src={mascot} alt="" />}
        </button>
      )}
      {nudge && !open && (
        <div className="tuvo-nudge">
          <button
            type="button"
            className="tuvo-nudge__text"
            onClick={() => {
              dismissNudge();
              setComposer(FEEDBACK_PREFILL);
              openPanel();
            }}
          >
            Got feedback? I fix bugs and implement features fast!
          </button>
          <IconButton label="Dismiss" icon={X} size="sm" onClick={dismissNudge} />
        </div>
      )}
      {open && (
        <AssistantPanel
          chat={chat}
          voice={voice}
          composer={composer}
          onComposerChange={setComposer}
          onSend={send}
          onNewChat={newChat}
          onClose={close}
          composerRef={composerRef}
        />
      )}
    </>
  );
}
