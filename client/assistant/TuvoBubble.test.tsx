import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import {
  act,
  fireEvent,
  render,
  renderHook,
  screen,
  waitFor,
  within,
} from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { qk } from "../data";
import { createAppQueryClient } from "../data/query/client";
import { api, ApiError, type AiChatAnswer, type AiChatRequest, type User } from "../protocol";
import { grantAiConsent, revokeAiConsent } from "../services/aiConsent";
import { EditorProvider, useEditor } from "../services/editorController";
import { MemoryRouter, useLocation } from "react-router";
import { UNCONFIGURED_TEXT } from "./model/failureText";
import { GREETING_FOLLOW_UP } from "./model/greeting";
import TuvoBubble, {
  FEEDBACK_PREFILL,
  GREETED_KEY,
  NUDGE_DELAY_MS,
  NUDGE_DISMISSED_KEY,
} from "./TuvoBubble";
import { useAssistantChat } from "./useAssistantChat";

const USER: User = {
  id: "u1",
  email: "jane.doe@example.com",
  displayName: null,
  avatarUrl: null,
  bio: null,
  hasPassword: true,
  emailVerified: true,
  createdAt: "2026-01-01T00:00:00.000Z",
};

const seen = { taskId: null as string | null, path: "" };
function Probe() {
  const location = useLocation();
  seen.path = location.pathname + location.search;
  seen.taskId = useEditor().taskId;
  return null;
}

let client: QueryClient;
let sent: AiChatRequest[];
let answers: ((body: AiChatRequest) => Promise<AiChatAnswer>)[];

function reply(answer: Partial<AiChatAnswer>): (body: AiChatRequest) => Promise<AiChatAnswer> {
  return () => Promise.resolve({ reply: "", actions: [], changed: false, ...answer });
}

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  client = createAppQueryClient({ showError: () => {} });
  sent = [];
  answers = [];
  vi.spyOn(api, "aiChat").mockImplementation((body) => {
    sent.push(structuredClone(body));
    const next = answers.shift();
    return next ? next(body) : Promise.reject(new ApiError(500, "ERROR", "unscripted"));
  });
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  client.clear();
});

function renderBubble(path = "/dashboard") {
  client.setQueryData(qk.lists(), [
    { id: "l1", name: "Errands", children: [] } as unknown as never,
  ]);
  return render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[path]}>
        <EditorProvider>
          <TuvoBubble user={USER} />
          <Probe />
        </EditorProvider>
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

const panel = () => within(screen.getByRole("dialog", { name: "Tuvo assistant" }));

async function openAgreed() {
  const user = userEvent.setup();
  grantAiConsent();
  renderBubble();
  await user.click(screen.getByRole("button", { name: "Ask Tuvo" }));
  return user;
}

describe("the launcher and the disclosure", () => {
  it("asks for consent before anything, and agreeing shows the greeting and the chips", async () => {
    const user = userEvent.setup();
    renderBubble();
    await user.click(screen.getByRole("button", { name: "Ask Tuvo" }));
    expect(screen.getByRole("button", { name: "Close Tuvo assistant" })).toBeInTheDocument();
    expect(panel().getByRole("heading", { name: "Before we chat" })).toBeInTheDocument();
    expect(panel().getByText("OpenRouter, Inc.").tagName).toBe("STRONG");
    expect(panel().getByRole("link", { name: "Privacy Policy" })).toHaveAttribute(
      "target",
      "_blank",
    );
    expect(panel().queryByRole("textbox")).toBeNull();

    await user.click(panel().getByRole("button", { name: "Agree & continue" }));
    expect(localStorage.getItem("tuvo-ai-consent")).toBe("1");
    expect(await panel().findByText(/I'm/)).toBeInTheDocument();
    expect(panel().getByRole("log").textContent).toContain("Jane");
    expect(panel().getByRole("textbox", { name: "Message Tuvo" })).toHaveFocus();
    expect(panel().getByRole("button", { name: "Plan my day" })).toBeInTheDocument();
    expect(sent).toEqual([]);
  });

  it("Not now closes the panel; Escape closes it too", async () => {
    const user = userEvent.setup();
    renderBubble();
    await user.click(screen.getByRole("button", { name: "Ask Tuvo" }));
    await user.click(panel().getByRole("button", { name: "Not now" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    grantAiConsent();
    await user.click(screen.getByRole("button", { name: "Ask Tuvo" }));
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("a withdrawal made elsewhere blocks the composer at once", async () => {
    await openAgreed();
    expect(panel().getByRole("textbox")).toBeInTheDocument();
    act(() => revokeAiConsent());
    expect(panel().queryByRole("textbox")).toBeNull();
    expect(panel().getByRole("heading", { name: "Before we chat" })).toBeInTheDocument();
  });

  it("greets once per run", async () => {
    sessionStorage.setItem(GREETED_KEY, "1");
    await openAgreed();
    expect(panel().queryByText(GREETING_FOLLOW_UP, { exact: false })).toBeNull();
    expect(panel().getByText(/^Hi! I'm Tuvo\./)).toBeInTheDocument();
  });
});

describe("a turn", () => {
  it("sends the transcript without the greeting, with the context, and shows the reply", async () => {
    let finish: (a: AiChatAnswer) => void = () => {};
    answers.push(() => new Promise((resolve) => (finish = resolve)));
    const user = await openAgreed();
    await user.click(panel().getByRole("button", { name: "Plan my day" }));
    expect(panel().getByRole("status", { name: "Tuvo is thinking" })).toBeInTheDocument();
    await act(async () =>
      finish({ reply: "You have **two** things due.", actions: [], changed: false }),
    );
    expect(await panel().findByText("two")).toHaveProperty("tagName", "STRONG");
    expect(sent).toHaveLength(1);
    expect(sent[0].messages).toEqual([
      { role: "user", content: "Plan my day for me based on what I have due and in progress." },
    ]);
    expect(sent[0].confirm).toBe(false);
    expect(sent[0].context).toContain("- Current page: the Dashboard page.");
    expect(panel().queryByRole("button", { name: "Plan my day" })).toBeNull();
  });

  it("Enter sends once however often it is pressed; Shift+Enter breaks the line", async () => {
    let finish: (a: AiChatAnswer) => void = () => {};
    answers.push(() => new Promise((resolve) => (finish = resolve)));
    const user = await openAgreed();
    const box = panel().getByRole("textbox", { name: "Message Tuvo" });
    await user.type(box, "one{Shift>}{Enter}{/Shift}two");
    expect(box).toHaveValue("one\ntwo");
    await user.keyboard("{Enter}");
    await user.type(box, "again{Enter}{Enter}");
    expect(sent).toHaveLength(1);
    expect(sent[0].messages.at(-1)).toEqual({ role: "user", content: "one\ntwo" });
    expect(panel().getByRole("button", { name: "Send" })).toBeDisabled();
    expect(panel().getByRole("button", { name: "New chat" })).toBeDisabled();
    await act(async () => finish({ reply: "ok", actions: [], changed: false }));
    expect(panel().getByRole("button", { name: "New chat" })).toBeEnabled();
  });

  it("turns created tasks into cards whose Open asks the editor for that task", async () => {
    answers.push(
      reply({
        reply: "Added **buy milk**.",
        changed: true,
        actions: [
          {
            tool: "create_task",
            ok: true,
            detail: "Created task",
            task: { id: "t1", title: "buy milk", listName: "Errands" },
          },
          {
            tool: "update_task",
            ok: true,
            detail: "Rescheduled",
            task: {
              id: "t1",
              title: "buy milk",
              dueAt: "2020-01-01T09:00:00.000Z",
              listName: "Errands",
            },
          },
          { tool: "create_list", ok: true, detail: 'Created list "Errands"' },
        ],
      }),
    );
    const invalidate = vi.spyOn(client, "invalidateQueries");
    const user = await openAgreed();
    await user.type(panel().getByRole("textbox"), "add buy milk tomorrow 9am to #errands{Enter}");
    const open = await panel().findByRole("button", { name: "Open task buy milk" });
    expect(panel().getAllByRole("button", { name: /^Open task/ })).toHaveLength(1);
    expect(panel().getByTitle("Overdue")).toHaveClass("tuvo-card__due--late");
    expect(panel().getByText('Created list "Errands"')).toBeInTheDocument();
    expect(invalidate).toHaveBeenCalled();
    await user.click(open);
    expect(seen.taskId).toBe("t1");
    // On a wide window the launcher makes way for the editor column.
    expect(screen.queryByRole("button", { name: "Close Tuvo assistant" })).toBeNull();
  });

  it("New chat starts over with a fresh greeting and the composer focused", async () => {
    answers.push(reply({ reply: "First answer." }));
    const user = await openAgreed();
    await user.type(panel().getByRole("textbox"), "hello{Enter}");
    await panel().findByText("First answer.");
    await user.type(panel().getByRole("textbox"), "half typed");
    await user.click(panel().getByRole("button", { name: "New chat" }));
    expect(panel().queryByText("First answer.")).toBeNull();
    expect(panel().getByRole("log").textContent).toContain("I'm Tuvo, your task sidekick");
    expect(panel().getByRole("textbox")).toHaveValue("");
    expect(panel().getByRole("textbox")).toHaveFocus();
    expect(panel().getByRole("button", { name: "Plan my day" })).toBeInTheDocument();
  });

  it("a note card leaves for the note", async () => {
    answers.push(
      reply({
        reply: "Done.",
        actions: [
          { tool: "create_note", ok: true, detail: "x", note: { id: "n 1", title: "Ideas" } },
        ],
      }),
    );
    const user = await openAgreed();
    await user.type(panel().getByRole("textbox"), "note{Enter}");
    await user.click(await panel().findByRole("button", { name: "Open note Ideas" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(seen.path).toBe("/notes?note=n%201");
  });

  it("words failures as turns of their own", async () => {
    answers.push(() => Promise.reject(new ApiError(503, "AI_UNCONFIGURED", "not set up")));
    const user = await openAgreed();
    await user.type(panel().getByRole("textbox"), "hello{Enter}");
    expect(await panel().findByText(UNCONFIGURED_TEXT)).toBeInTheDocument();
    expect(panel().getByRole("textbox")).toBeEnabled();
  });
});

describe("a proposal", () => {
  const proposal: AiChatAnswer = {
    reply: "I can clear it out.",
    actions: [],
    changed: false,
    confirm: {
      summary: "**Shall I go ahead with this?**",
      actions: [{ tool: "delete_task", detail: 'Delete task "Old draft"' }],
      calls: [{ tool: "delete_task", args: { taskId: "t9" } }],
    },
  };

  it("approving sends the same messages and exactly the proposed calls, once", async () => {
    answers.push(reply(proposal));
    let finish: (a: AiChatAnswer) => void = () => {};
    answers.push(() => new Promise((resolve) => (finish = resolve)));
    const user = await openAgreed();
    await user.type(panel().getByRole("textbox"), "delete my old draft{Enter}");
    const group = within(await panel().findByRole("group", { name: "Proposed changes" }));
    expect(group.getByText('Delete task "Old draft"')).toBeInTheDocument();
    const confirm = group.getByRole("button", { name: "Confirm" });
    await user.click(confirm);
    await user.click(confirm);
    expect(sent).toHaveLength(2);
    expect(sent[1]).toEqual({
      messages: sent[0].messages,
      confirm: true,
      confirmCalls: [{ tool: "delete_task", args: { taskId: "t9" } }],
      context: sent[0].context,
    });
    expect(group.getByText("Confirmed")).toBeInTheDocument();
    await act(async () => finish({ reply: "Done.", actions: [], changed: true }));
    expect(await panel().findByText("Done.")).toBeInTheDocument();
  });

  it("cancelling sends nothing", async () => {
    answers.push(reply(proposal));
    const user = await openAgreed();
    await user.type(panel().getByRole("textbox"), "delete my old draft{Enter}");
    const group = within(await panel().findByRole("group", { name: "Proposed changes" }));
    await user.click(group.getByRole("button", { name: "Cancel" }));
    expect(group.getByText("Cancelled")).toBeInTheDocument();
    expect(sent).toHaveLength(1);
  });
});

describe("the feedback nudge", () => {
  it("appears after three minutes, and clicking it opens the panel with the composer begun", () => {
    vi.useFakeTimers();
    try {
      grantAiConsent();
      renderBubble();
      expect(screen.queryByText(/Got feedback\?/)).toBeNull();
      act(() => vi.advanceTimersByTime(NUDGE_DELAY_MS));
      fireEvent.click(screen.getByText("Got feedback? I fix bugs and implement features fast!"));
      expect(localStorage.getItem(NUDGE_DISMISSED_KEY)).toBe("1");
      expect(panel().getByRole("textbox")).toHaveValue(FEEDBACK_PREFILL);
      expect(screen.queryByText(/Got feedback\?/)).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it("stays away once dismissed", () => {
    vi.useFakeTimers();
    try {
      renderBubble();
      act(() => vi.advanceTimersByTime(NUDGE_DELAY_MS));
      fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
      expect(screen.queryByText(/Got feedback\?/)).toBeNull();
      expect(localStorage.getItem(NUDGE_DISMISSED_KEY)).toBe("1");
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("without consent", () => {
  it("no path sends anything", () => {
    const { result } = renderHook(() =>
      useAssistantChat({ getContext: () => undefined, onChanged: () => {} }),
    );
    act(() => {
      expect(result.current.send("Plan my day for me")).toBe(false);
    });
    expect(sent).toEqual([]);
    expect(result.current.turns).toEqual([]);
  });
});

describe("voice mode", () => {
  class FakeRecognizer {
    static instances: FakeRecognizer[] = [];
    lang = "";
    interimResults = false;
    continuous = true;
    onresult: ((e: unknown) => void) | null = null;
    onerror: ((e: { error: string }) => void) | null = null;
    onend: (() => void) | null = null;
    started = false;
    constructor() {
      FakeRecognizer.instances.push(this);
    }
    start() {
      this.started = true;
    }
    stop() {}
    abort() {}
    say(text: string) {
      this.onresult?.({
        resultIndex: 0,
        results: { length: 1, 0: { isFinal: true, length: 1, 0: { transcript: text } } },
      });
      this.onend?.();
    }
  }

  beforeEach(() => {
    FakeRecognizer.instances = [];
    vi.stubGlobal("webkitSpeechRecognition", FakeRecognizer);
  });
  const latest = () => FakeRecognizer.instances.at(-1)!;

  it("listens for one utterance at a time, sends it, and answers a proposal with yes", async () => {
    answers.push(
      reply({
        reply: "Shall I?",
        confirm: {
          summary: "ok?",
          actions: [{ tool: "delete_task", detail: "Delete" }],
          calls: [{ tool: "delete_task", args: { taskId: "t1" } }],
        },
      }),
    );
    answers.push(reply({ reply: "Deleted." }));
    const user = await openAgreed();
    await user.click(panel().getByRole("button", { name: "Talk to Tuvo" }));
    expect(panel().getByRole("button", { name: "Turn off voice" })).toBeInTheDocument();
    await waitFor(() => expect(latest().started).toBe(true));
    expect(latest().interimResults).toBe(true);
    expect(latest().continuous).toBe(false);
    act(() => latest().say("delete the old draft"));
    await panel().findByText("Shall I?");
    await waitFor(() => expect(FakeRecognizer.instances).toHaveLength(2));
    act(() => latest().say("yes please"));
    await panel().findByText("Deleted.");
    expect(sent.map((s) => s.confirm)).toEqual([false, true]);
  });

  it("a blocked microphone turns voice off with a message", async () => {
    const user = await openAgreed();
    await user.click(panel().getByRole("button", { name: "Talk to Tuvo" }));
    await waitFor(() => expect(latest().started).toBe(true));
    act(() => latest().onerror?.({ error: "not-allowed" }));
    expect(panel().getByRole("alert").textContent).toBe(
      "Microphone access was blocked. Allow it in your browser settings to talk to Tuvo.",
    );
    expect(panel().getByRole("button", { name: "Talk to Tuvo" })).toBeInTheDocument();
  });

  it("is not offered where there is no speech recognition", async () => {
    vi.unstubAllGlobals();
    await openAgreed();
    expect(panel().queryByRole("button", { name: "Talk to Tuvo" })).toBeNull();
  });
});
