import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, configure, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { qk } from "../data";
import type { User } from "../protocol";
import { installFakeFetch } from "../protocol/testing/fakeHost";
import { FrameSlotsProvider } from "../services/slots";
import { Link } from "lucide-react";
import { DeleteAccountGroup } from "./groups/DeleteAccountGroup";
import { SettingsGroup } from "./page/SettingsGroup";
import { SettingsSearchContext } from "./page/SettingsSearchContext";
import SettingsPage from "./SettingsPage";

configure({ asyncUtilTimeout: 3000 });

const USER: User = {
  id: "u1",
  email: "ada@example.com",
  displayName: "Ada",
  avatarUrl: null,
  bio: null,
  hasPassword: true,
  emailVerified: true,
  createdAt: "2026-01-01T00:00:00.000Z",
};

interface Call {
  method: string;
  path: string;
  body: unknown;
}

function service(answers: Record<string, (call: Call) => Response> = {}) {
  const calls: Call[] = [];
  installFakeFetch(({ url, init }) => {
    const parsed = new URL(url, "http://interface.test");
    const call = {
      method: (init.method ?? "GET").toUpperCase(),
      path: parsed.pathname,
      body: typeof init.body === "string" ? JSON.parse(init.body) : null,
    };
    calls.push(call);
    const answer = answers[`${call.method} ${call.path}`];
    if (answer) return answer(call);
    if (call.path === "/version.json") {
      return new Response(JSON.stringify({ version: "1.0.8", sha: "", date: "" }));
    }
    return new Response(JSON.stringify({ error: { message: "no route" } }), { status: 404 });
  });
  return calls;
}

function show(children: React.ReactNode, user: User = USER) {
  const client = new QueryClient({
    defaultOptions: { queries: { retry: false, staleTime: Infinity } },
  });
  client.setQueryData(qk.me(), user);
  render(
    <QueryClientProvider client={client}>
      <FrameSlotsProvider>{children}</FrameSlotsProvider>
    </QueryClientProvider>,
  );
  return client;
}

const json = (value: unknown, status = 200) =>
  new Response(JSON.stringify(value), { status, headers: { "content-type": "application/json" } });

function jsonFile(name: string, value: unknown): File {
  return new File([typeof value === "string" ? value : JSON.stringify(value)], name, {
    type: "application/json",
  });
}

/** A group's header button, by the group's title. */
function groupHeader(title: string): HTMLElement {
  const found = [...document.querySelectorAll<HTMLElement>(".st-group__head")].find(
    (b) => b.querySelector(".st-group__title")?.textContent === title && !b.closest("[hidden]"),
  );
  if (!found) throw new Error(`no group "${title}"`);
  return found;
}
const isShown = (title: string) => {
  try {
    groupHeader(title);
    return true;
  } catch {
    return false;
  }
};
function openGroup(title: string) {
  const head = groupHeader(title);
  if (head.getAttribute("aria-expanded") !== "true") fireEvent.click(head);
}

beforeEach(() => {
  // Without XMLHttpRequest the requests go through the fetch stand-in.
  vi.stubGlobal("XMLHttpRequest", undefined);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("the settings page", () => {
  test("starts collapsed; searching opens the matching groups and hides the others", async () => {
    service();
    const user = userEvent.setup();
    show(<SettingsPage />);
    expect(screen.getByRole("heading", { name: "Settings", level: 1 })).toBeInTheDocument();
    expect(groupHeader("Display")).toHaveAttribute("aria-expanded", "false");
    expect(groupHeader("Display")).toHaveTextContent("Theme, accent colour, sound & haptics");

    await user.type(screen.getByRole("searchbox", { name: "Find a setting" }), "  OLED ");
    await waitFor(() => expect(groupHeader("Display")).toHaveAttribute("aria-expanded", "true"));
    const visible = screen
      .getAllByRole("button", { expanded: true })
      .map((b) => b.textContent ?? "");
    expect(visible).toEqual([expect.stringMatching(/^Display/)]);
    expect(isShown("Startup")).toBe(false);
    expect(isShown("Display appearance")).toBe(false);

    await user.clear(screen.getByRole("searchbox", { name: "Find a setting" }));
    await user.type(screen.getByRole("searchbox", { name: "Find a setting" }), "zzz");
    expect(await screen.findByText("No settings match “zzz”.")).toBeInTheDocument();
    expect(isShown("Display")).toBe(false);
    const clear = screen.getAllByRole("button", { name: "Clear search" });
    await user.click(clear[clear.length - 1]);
    expect(groupHeader("Display")).toHaveAttribute("aria-expanded", "false");
    expect(screen.queryByText(/No settings match/)).toBeNull();
  });

  test("a group opens when the address names its anchor", () => {
    render(
      <SettingsSearchContext.Provider value={{ query: "", report: () => {}, fragment: "connect" }}>
        <SettingsGroup id="c" title="Connect" hint="Hint" icon={Link} anchor="connect">
          inside
        </SettingsGroup>
        <SettingsGroup id="o" title="Other" hint="Hint" icon={Link}>
          other
        </SettingsGroup>
      </SettingsSearchContext.Provider>,
    );
    expect(groupHeader("Connect")).toHaveAttribute("aria-expanded", "true");
    expect(groupHeader("Other")).toHaveAttribute("aria-expanded", "false");
    expect(document.getElementById("connect")).toHaveTextContent("inside");
  });

  test("imports a Todoist backup and says what came in; the same file can be chosen again", async () => {
    const calls = service({
      "POST /api/import/todoist": () =>
        json({
          lists: 3,
          sections: 2,
          tasks: 6,
          subtasks: 1,
          completed: 2,
          skippedArchived: 0,
          skippedNoList: 1,
        }),
    });
    show(<SettingsPage />);
    openGroup("Import & transfer");
    const input = screen.getByLabelText("Upload Todoist export");
    const file = jsonFile("todoist.json", { projects: [], items: [] });
    fireEvent.change(input, { target: { files: [file] } });
    const source = screen.getByRole("region", { name: "Todoist" });
    expect(
      await within(source).findByText(
        "Imported 3 lists, 6 tasks (2 completed, +1 subtasks), 2 sections.",
      ),
    ).toBeInTheDocument();
    const sent = calls.filter((c) => c.path === "/api/import/todoist");
    expect(sent[0].body).toEqual({
      data: { projects: [], items: [] },
      wipe: false,
      includeArchived: true,
    });
    // The switch asks for a fresh start; the chooser was reset, so the same file goes again.
    fireEvent.click(
      within(source).getByRole("switch", { name: "Replace my current workspace first" }),
    );
    fireEvent.change(input, { target: { files: [file] } });
    await waitFor(() =>
      expect(calls.filter((c) => c.path === "/api/import/todoist")).toHaveLength(2),
    );
    expect(calls.filter((c) => c.path === "/api/import/todoist")[1].body).toMatchObject({
      wipe: true,
    });
  });

  test("a long import shows the service's count while it runs", async () => {
    let finish: (response: Response) => void = () => {};
    const answered = new Promise<Response>((resolve) => (finish = resolve));
    const calls = service({
      "POST /api/import/todoist": () => answered as unknown as Response,
    });
    installFakeFetch(({ url, init }) => {
      const path = new URL(url, "http://interface.test").pathname;
      calls.push({ method: init.method ?? "GET", path, body: null });
      if (path.startsWith("/api/imports/"))
        return json({ phase: "writing", done: 4200, total: 12000 });
      if (path === "/api/import/todoist") return answered;
      return json({ version: "1.0.8", sha: "", date: "" });
    });
    show(<SettingsPage />);
    openGroup("Import & transfer");
    fireEvent.change(screen.getByLabelText("Upload Todoist export"), {
      target: { files: [jsonFile("big.json", { items: [] })] },
    });
    const source = screen.getByRole("region", { name: "Todoist" });
    expect(await within(source).findByText("Importing… 4,200 of 12,000")).toBeInTheDocument();
    expect(within(source).getByRole("button", { name: "Importing…" })).toBeDisabled();
    const polled = calls.find((c) => c.path.startsWith("/api/imports/"));
    expect(polled?.path).toMatch(/^\/api\/imports\/[\w-]+\/progress$/);
    finish(
      json({
        lists: 1,
        sections: 0,
        tasks: 12000,
        subtasks: 0,
        completed: 0,
        skippedArchived: 0,
        skippedNoList: 0,
      }),
    );
    expect(
      await within(source).findByText(
        "Imported 1 lists, 12000 tasks (0 completed, +0 subtasks), 0 sections.",
      ),
    ).toBeInTheDocument();
    expect(within(source).queryByText(/^Importing… \d/)).toBeNull();
  });

  test("a file that is not JSON, or that the service refuses, says why", async () => {
    service({
      "POST /api/import/microsoft-todo": () =>
        json(
          { error: { code: "INVALID_IMPORT", message: "This is not a Microsoft To Do export." } },
          400,
        ),
    });
    show(<SettingsPage />);
    openGroup("Import & transfer");
    const source = screen.getByRole("region", { name: "TickTick" });
    fireEvent.change(screen.getByLabelText("Upload TickTick export"), {
      target: { files: [jsonFile("tick.json", "{ not json")] },
    });
    expect(await within(source).findByText(/^Import failed: /)).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText("Upload Microsoft To Do export"), {
      target: { files: [jsonFile("todo.json", [])] },
    });
    expect(
      await screen.findByText("Import failed: This is not a Microsoft To Do export."),
    ).toBeInTheDocument();
  });

  test("sends every file of a chosen vault and reports the notes", async () => {
    const calls = service({
      "POST /api/import/notes": () => json({ notes: 1, folders: 1, skipped: 1 }),
    });
    show(<SettingsPage />);
    openGroup("Import & transfer");
    const files = [new File(["# A"], "A.md"), new File(["{}"], "app.json")];
    Object.defineProperty(files[0], "webkitRelativePath", { value: "Vault/Projects/A.md" });
    Object.defineProperty(files[1], "webkitRelativePath", { value: "Vault/.obsidian/app.json" });
    fireEvent.change(screen.getByLabelText("Choose Obsidian vault"), { target: { files } });
    expect(
      await screen.findByText("Imported 1 note across 1 folder (1 files skipped)."),
    ).toBeInTheDocument();
    expect(calls.find((c) => c.path === "/api/import/notes")?.body).toEqual({
      source: "obsidian",
      files: [
        { path: "Projects/A.md", content: "# A" },
        { path: ".obsidian/app.json", content: "" },
      ],
      wipe: false,
    });
  });

  test("re-imports a workspace export with the chosen mode", async () => {
    const calls = service({
      "POST /api/import.json": () => json({ lists: 2, statuses: 3, tasks: 9 }),
    });
    show(<SettingsPage />);
    openGroup("Backup");
    fireEvent.click(screen.getByRole("radio", { name: "Replace" }));
    fireEvent.change(screen.getByLabelText("Import JSON"), {
      target: { files: [jsonFile("export.json", { lists: [] })] },
    });
    expect(await screen.findByText("Imported 2 lists, 3 statuses, 9 tasks.")).toBeInTheDocument();
    expect(calls.find((c) => c.path === "/api/import.json")?.body).toEqual({
      data: { lists: [] },
      mode: "replace",
    });
  });

  test("saves the account export under the name the answer gives", async () => {
    service({
      "GET /api/account-export.json": () =>
        new Response('{"format":"tuvo-account"}', {
          headers: { "content-disposition": 'attachment; filename="tuvo-account-2026-01-03.json"' },
        }),
    });
    const created: Blob[] = [];
    URL.createObjectURL = vi.fn((blob: Blob) => {
      created.push(blob);
      return "blob:saved";
    });
    URL.revokeObjectURL = vi.fn();
    const clicked: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clicked.push(this);
    });
    show(<SettingsPage />);
    openGroup("Backup");
    fireEvent.click(screen.getByRole("button", { name: "Download all my data" }));
    await waitFor(() => expect(clicked).toHaveLength(1));
    expect(clicked[0].download).toBe("tuvo-account-2026-01-03.json");
    expect(await created[0].text()).toBe('{"format":"tuvo-account"}');
  });
});

describe("deleting the account", () => {
  test("needs DELETE exactly and the password, then starts afresh", async () => {
    const calls = service({ "POST /api/auth/delete-account": () => json({ ok: true }) });
    const restart = vi.fn();
    const user = userEvent.setup();
    show(<DeleteAccountGroup restart={restart} />);
    openGroup("Delete account");
    await user.click(screen.getByRole("button", { name: "Delete account…" }));
    const submit = screen.getByRole("button", { name: "Permanently delete my account" });
    await user.type(screen.getByPlaceholderText("DELETE"), "delete");
    await user.type(screen.getByPlaceholderText("Your password"), "secret");
    expect(submit).toBeDisabled();
    await user.clear(screen.getByPlaceholderText("DELETE"));
    await user.type(screen.getByPlaceholderText("DELETE"), " DELETE ");
    expect(submit).toBeEnabled();
    await user.click(submit);
    await waitFor(() => expect(restart).toHaveBeenCalled());
    expect(calls.find((c) => c.path === "/api/auth/delete-account")?.body).toEqual({
      password: "secret",
    });
  });

  test("a social-only account confirms with the word alone; a refusal keeps the form", async () => {
    const calls = service({
      "POST /api/auth/delete-account": () =>
        json({ error: { code: "ERROR", message: "Try again later." } }, 503),
    });
    const restart = vi.fn();
    const user = userEvent.setup();
    show(<DeleteAccountGroup restart={restart} />, { ...USER, hasPassword: false });
    openGroup("Delete account");
    await user.click(screen.getByRole("button", { name: "Delete account…" }));
    expect(screen.queryByPlaceholderText("Your password")).toBeNull();
    await user.type(screen.getByPlaceholderText("DELETE"), "DELETE");
    await user.click(screen.getByRole("button", { name: "Permanently delete my account" }));
    expect(await screen.findByText("Try again later.")).toBeInTheDocument();
    expect(calls.find((c) => c.path === "/api/auth/delete-account")?.body).toEqual({});
    expect(restart).not.toHaveBeenCalled();
    expect(screen.getByPlaceholderText("DELETE")).toHaveValue("DELETE");
    await act(async () => {
      await user.click(screen.getByRole("button", { name: "Cancel" }));
    });
    expect(screen.queryByPlaceholderText("DELETE")).toBeNull();
  });
});
