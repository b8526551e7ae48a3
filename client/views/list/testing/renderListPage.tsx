// Renders the list page as the frame shows it: a router at a list's address, the editor
// controller, and the main area as the scroller (600 px tall, as jsdom lays out nothing).

import { QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { qk } from "../../../data";
import { OptimisticPortsProvider } from "../../../data/optimistic";
import type { Run } from "../../../data/optimistic/testing/harness";
import { EditorProvider, useEditor } from "../../../services/editorController";
import type { Label, ListNode, ListViewState, Status, Workspace } from "../../../protocol";
import ListPage from "../ListPage";
import { list } from "../../../viewKit/testing/records";

export interface PageSeed {
  lists?: ListNode[];
  statuses?: Status[];
  labels?: Label[];
  workspaces?: Workspace[];
  viewStates?: Record<string, ListViewState>;
  viewPrefs?: Record<string, string>;
}

export const SCROLLER_HEIGHT = 600;

/** The address and the editor as the page left them, for assertions. */
export const seen = { search: "", taskId: null as string | null };

function Probe() {
  const location = useLocation();
  const editor = useEditor();
  seen.search = location.search;
  seen.taskId = editor.taskId;
  return null;
}

function fakeScroller(element: HTMLElement | null): void {
  if (!element) return;
  Object.defineProperty(element, "clientHeight", { configurable: true, value: SCROLLER_HEIGHT });
  Object.defineProperty(element, "clientWidth", { configurable: true, value: 1000 });
}

export function seedPage(run: Run, seed: PageSeed = {}): void {
  const { client } = run;
  client.setQueryData(qk.lists(), seed.lists ?? [list("l1", { name: "Inbox" })]);
  client.setQueryData(qk.statuses(), seed.statuses ?? []);
  client.setQueryData(qk.labels(), seed.labels ?? []);
  client.setQueryData(qk.workspaces(), seed.workspaces ?? []);
  client.setQueryData(qk.listViewStates(), seed.viewStates ?? {});
  client.setQueryData(qk.listViewPrefs(), seed.viewPrefs ?? {});
}

export function renderListPage(run: Run, path = "/lists/l1", seed: PageSeed = {}) {
  seedPage(run, seed);
  return render(
    <QueryClientProvider client={run.client}>
      <OptimisticPortsProvider ports={run.ports}>
        <MemoryRouter initialEntries={[path]}>
          <EditorProvider>
            <main className="frame-main" ref={fakeScroller}>
              <Routes>
                <Route path="/lists/:listId" element={<ListPage />} />
              </Routes>
            </main>
            <Probe />
          </EditorProvider>
        </MemoryRouter>
      </OptimisticPortsProvider>
    </QueryClientProvider>,
  );
}
