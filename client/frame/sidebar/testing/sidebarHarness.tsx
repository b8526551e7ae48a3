// Renders the sidebar the way the frame does, over a real query cache whose requests go through
// the protocol layer to a fake host: the tests read what was sent and decide what comes back.

import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { render, type RenderResult } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { vi } from "vitest";
import { createAppQueryClient, qk } from "../../../data";
import type { ListNode, User, Workspace } from "../../../protocol";
import { installFakeHost, type FakeHost } from "../../../protocol/testing/fakeHost";
import { workspaceRecord } from "../../../protocol/testing/records";
import { Sidebar } from "../Sidebar";
import type { SidebarProps } from "../../layout/sidebarProps";
import { ConfirmViewport } from "../../viewports/ConfirmViewport";
import { ToastViewport } from "../../viewports/ToastViewport";

export const USER: User = {
  id: "u1",
  email: "ada@example.com",
  displayName: "Ada Lovelace",
  avatarUrl: null,
  bio: null,
  hasPassword: true,
  emailVerified: true,
  createdAt: "2026-01-01T00:00:00.000Z",
};

export const PERSONAL: Workspace = workspaceRecord({
  id: "ws-me",
  name: "Personal",
  isPersonal: true,
});

export interface ServiceState {
  lists: ListNode[];
  archived: ListNode[];
  workspaces: Workspace[];
  dashboard: unknown;
  notifications: unknown[];
}

export interface SentRequest {
  method: string;
  path: string;
  body: unknown;
}

export interface Harness extends RenderResult {
  host: FakeHost;
  client: QueryClient;
  state: ServiceState;
  /** The writes sent so far (reads left out). */
  writes(): SentRequest[];
  /** The current route of the memory router. */
  location(): string;
  /** Holds the answers to writes until the returned function is called. */
  holdWrites(): () => void;
  props: SidebarProps;
}

function toPath(url: string): string {
  const parsed = new URL(url, "http://service.test");
  return parsed.pathname.replace(/^\/api/, "") + parsed.search;
}

export function renderSidebar(
  initial: Partial<ServiceState> = {},
  options: { path?: string; props?: Partial<SidebarProps> } = {},
): Harness {
  const state: ServiceState = {
    lists: [],
    archived: [],
    workspaces: [PERSONAL],
    dashboard: { counts: { today: 0, overdue: 0, nextActions: 0 } },
    notifications: [],
    ...initial,
  };
  const host = installFakeHost();
  const write = (value: unknown) => ({
    status: 200,
    headers: { "content-type": "application/json" },
    body: JSON.stringify(value),
  });
  let held: Promise<void> | null = null;
  const holdWrites = (): (() => void) => {
    let release = (): void => {};
    held = new Promise((resolve) => {
      release = () => {
        held = null;
        resolve();
      };
    });
    return release;
  };
  host.reply(async (args) => {
    const path = toPath(args.url);
    if (args.method !== "GET" && held) await held;
    if (args.method === "GET") {
      if (path === "/lists/tree") return write(state.lists);
      if (path === "/lists/archived") return write(state.archived);
      if (path === "/workspaces") return write(state.workspaces);
      if (path.startsWith("/dashboard")) return write(state.dashboard);
      if (path === "/notifications") return write(state.notifications);
      return write([]);
    }
    if (args.method === "POST" && path === "/lists") {
      const body = JSON.parse(args.body ?? "{}") as { name: string };
      return write({ id: `new-${body.name}`, name: body.name });
    }
    return write({ ok: true });
  });

  const client = createAppQueryClient({ showError: () => {} });
  client.setQueryData(qk.lists(), state.lists);
  client.setQueryData(qk.archivedLists(), state.archived);
  client.setQueryData(qk.workspaces(), state.workspaces);
  client.setQueryData(qk.dashboard([]), state.dashboard);
  client.setQueryData(qk.notifications(), state.notifications);

  let where = options.path ?? "/dashboard";
  function Spy() {
    const location = useLocation();
    where = location.pathname;
    return null;
  }

  const props: SidebarProps = {
    user: USER,
    inDrawer: false,
    collapsed: false,
    onNavigate: vi.fn(),
    onOpenProfile: vi.fn(),
    onCollapse: vi.fn(),
    onExpand: vi.fn(),
    ...options.props,
  };

  const result = render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[where]}>
        <Routes>
          <Route path="*" element={<Sidebar {...props} />} />
        </Routes>
        <Spy />
      </MemoryRouter>
      <ToastViewport />
      <ConfirmViewport />
    </QueryClientProvider>,
  );

  return {
    ...result,
    host,
    client,
    state,
    props,
    location: () => where,
    holdWrites,
    writes: () =>
      host.calls
        .filter((call) => call.method !== "GET")
        .map((call) => ({
          method: call.method,
          path: toPath(call.url),
          body: call.body ? JSON.parse(call.body) : undefined,
        })),
  };
}
