// The conversation, in memory for as long as the frame lives: sending a message, approving or
// cancelling a proposal, starting over. One turn at a time: the in-flight flag is set before the
// request starts, so two sends in the same instant (a repeated Enter, voice and a click) cannot
// start two turns, and a proposal cannot be approved twice.

import { useCallback, useRef, useState } from "react";
import {
  api,
  type AiAction,
  type AiChatAnswer,
  type AiChatMessage,
  type AiChatRequest,
  type AiProposal,
} from "../protocol";
import { hasAiConsent } from "../services/aiConsent";
import { failureText } from "./model/failureText";

export type ConfirmState = "pending" | "confirmed" | "cancelled";

export interface ChatTurn {
  /** For keys only. */
  key: number;
  role: "user" | "assistant";
  content: string;
  actions?: AiAction[];
  confirm?: AiProposal;
  confirmState?: ConfirmState;
  /** The exact messages that produced the proposal. */
  confirmPayload?: AiChatMessage[];
  /** A welcome made here; never sent. */
  greeting?: boolean;
}

export interface AssistantChatOptions {
  /** The view's description for this request (nothing when there is none). */
  getContext(): string | undefined;
  /** After an answer that changed data. */
  onChanged(): void;
  /** The request (the service by default). */
  chat?: (body: AiChatRequest) => Promise<AiChatAnswer>;
}

export interface AssistantChat {
  turns: ChatTurn[];
  inFlight: boolean;
  /** Reports whether a turn started. */
  send(text: string): boolean;
  confirm(key: number): void;
  cancel(key: number): void;
  /** Replaces the transcript: empty, or a greeting. */
  reset(greeting?: string): void;
  /** Reads the latest turns (for callbacks that outlive a render). */
  latest(): ChatTurn[];
}

let nextKey = 1;

function messagesOf(turns: readonly ChatTurn[]): AiChatMessage[] {
  return turns.filter((t) => !t.greeting).map((t) => ({ role: t.role, content: t.content }));
}

export function useAssistantChat(options: AssistantChatOptions): AssistantChat {
  const [turns, setTurnsState] = useState<ChatTurn[]>([]);
  const [inFlight, setInFlight] = useState(false);
  const turnsRef = useRef<ChatTurn[]>([]);
  const flying = useRef(false);
  const optionsRef = useRef(options);
  optionsRef.current = options;

  const update = useCallback((change: (turns: ChatTurn[]) => ChatTurn[]) => {
    turnsRef.current = change(turnsRef.current);
    setTurnsState(turnsRef.current);
  }, []);

  const run = useCallback(
    (body: AiChatRequest) => {
      const { chat = api.aiChat, onChanged } = optionsRef.current;
      chat(body)
        .then((answer) => {
          const turn: ChatTurn = {
            key: nextKey++,
            role: "assistant",
            content: answer.reply,
            actions: answer.actions,
          };
          if (answer.confirm) {
            turn.confirm = answer.confirm;
            turn.confirmState = "pending";
            turn.confirmPayload = body.messages;
          }
          update((all) => [...all, turn]);
          if (answer.changed) onChanged();
        })
        .catch((error: unknown) => {
          update((all) => [
            ...all,
            { key: nextKey++, role: "assistant", content: failureText(error) },
          ]);
        })
        .finally(() => {
          flying.current = false;
          setInFlight(false);
        });
    },
    [update],
  );

  const begin = useCallback((): boolean => {
    if (flying.current || !hasAiConsent()) return false;
    flying.current = true;
    setInFlight(true);
    return true;
  }, []);

  const send = useCallback(
    (text: string): boolean => {
      const content = text.trim();
      if (!content || !begin()) return false;
      update((all) => [...all, { key: nextKey++, role: "user", content }]);
      const body: AiChatRequest = { messages: messagesOf(turnsRef.current), confirm: false };
      const context = optionsRef.current.getContext();
      if (context) body.context = context;
      run(body);
      return true;
    },
    [begin, run, update],
  );

  const confirm = useCallback(
    (key: number) => {
      const turn = turnsRef.current.find((t) => t.key === key);
      if (!turn?.confirm || turn.confirmState !== "pending" || !turn.confirmPayload) return;
      if (!begin()) return;
      update((all) => all.map((t) => (t.key === key ? { ...t, confirmState: "confirmed" } : t)));
      const body: AiChatRequest = {
        messages: turn.confirmPayload,
        confirm: true,
        confirmCalls: turn.confirm.calls,
      };
      const context = optionsRef.current.getContext();
      if (context) body.context = context;
      run(body);
    },
    [begin, run, update],
  );

  const cancel = useCallback(
    (key: number) => {
      update((all) =>
        all.map((t) =>
          t.key === key && t.confirmState === "pending" ? { ...t, confirmState: "cancelled" } : t,
        ),
      );
    },
    [update],
  );

  const reset = useCallback(
    (greeting?: string) => {
      update(() =>
        greeting ? [{ key: nextKey++, role: "assistant", content: greeting, greeting: true }] : [],
      );
    },
    [update],
  );

  const latest = useCallback(() => turnsRef.current, []);

  return { turns, inFlight, send, confirm, cancel, reset, latest };
}
