// Renders the goals page as the frame shows it: a router at `path`, the slots and the editor
// controller, over a query cache and optimistic ports of the test's own.

import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { qk } from "../../data";
import { OptimisticPortsProvider, type OptimisticPorts } from "../../data/optimistic";
import type { ListNode } from "../../protocol";
import { EditorProvider, useEditor } from "../../services/editorController";
import { FrameSlotsProvider } from "../../services/slots";
import GoalsPage from "../GoalsPage";

/** The address and the editor as the page left them. */
export const seen = { search: "", taskId: null as string | null };

function Probe() {
  const location = useLocation();
  seen.search = location.search;
  seen.taskId = useEditor().taskId;
  return null;
}

export function renderGoalsPage(
  client: QueryClient,
  ports: OptimisticPorts,
  path = "/goals",
  lists: ListNode[] = [],
) {
  client.setQueryData(qk.lists(), lists);
  return render(
    <QueryClientProvider client={client}>
      <OptimisticPortsProvider ports={ports}>
        <MemoryRouter initialEntries={[path]}>
          <FrameSlotsProvider>
            <EditorProvider>
              <Routes>
                <Route path="/goals" element={<GoalsPage />} />
              </Routes>
              <Probe />
            </EditorProvider>
          </FrameSlotsProvider>
        </MemoryRouter>
      </OptimisticPortsProvider>
    </QueryClientProvider>,
  );
}
