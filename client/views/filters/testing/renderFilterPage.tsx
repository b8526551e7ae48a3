// Renders a filter page as the frame shows it: a router at "/filter/<name>", the slots (with a
// stand-in top bar that shows the filters slot), focus mode, the editor controller, and the main
// area as the scroller (600 px tall, as jsdom lays out nothing).

import { QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { qk } from "../../../data";
import { OptimisticPortsProvider, optimisticTaskServices } from "../../../data/optimistic";
import type { Run } from "../../../data/optimistic/testing/harness";
import { EditorProvider, useEditor } from "../../../services/editorController";
import { FocusModeProvider, useFocusMode } from "../../../services/focusMode";
import { FrameSlotsProvider, useFrameSlots } from "../../../services/slots";
import type { ListNode } from "../../../protocol";
import { TaskBadgeServicesProvider } from "../../../tasks";
import FilterPage from "../FilterPage";

export const SCROLLER_HEIGHT = 600;

/** The address, editor and focus mode as the page left them. */
export const seen = { search: "", taskId: null as string | null, focus: false };

function Probe() {
  const location = useLocation();
  seen.search = location.search;
  seen.taskId = useEditor().taskId;
  seen.focus = useFocusMode().active;
  return null;
}

function TopBar() {
  const { title, filters } = useFrameSlots();
  return (
    <header aria-label="Top bar">
      <span data-testid="top-title">{title}</span>
      {filters}
    </header>
  );
}

function fakeScroller(element: HTMLElement | null): void {
  if (!element) return;
  Object.defineProperty(element, "clientHeight", { configurable: true, value: SCROLLER_HEIGHT });
  Object.defineProperty(element, "clientWidth", { configurable: true, value: 1000 });
}

export function renderFilterPage(run: Run, path: string, lists: ListNode[]) {
  run.client.setQueryData(qk.lists(), lists);
  run.client.setQueryData(qk.workspaces(), []);
  return render(
    <QueryClientProvider client={run.client}>
      <OptimisticPortsProvider ports={run.ports}>
        <TaskBadgeServicesProvider value={optimisticTaskServices}>
          <MemoryRouter initialEntries={[path]}>
            <FrameSlotsProvider>
              <FocusModeProvider>
                <EditorProvider>
                  <TopBar />
                  <main className="frame-main" ref={fakeScroller}>
                    <Routes>
                      <Route path="/filter/:filter" element={<FilterPage />} />
                    </Routes>
                  </main>
                  <Probe />
                </EditorProvider>
              </FocusModeProvider>
            </FrameSlotsProvider>
          </MemoryRouter>
        </TaskBadgeServicesProvider>
      </OptimisticPortsProvider>
    </QueryClientProvider>,
  );
}
