// The rendered tree, outermost first: the error boundary, the query cache, the router; then,
// side by side, the application (with the task badges' services), the toast viewport, the sync-status pill and the confirmation
// viewport. (The add-to-calendar dialog viewport and the consent banner join them when built.)

import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { lazy, Suspense } from "react";
import { BrowserRouter, Route, Routes } from "react-router";
import { optimisticTaskServices } from "../data/optimistic";
import {
  TaskBadgeServicesProvider,
  type TaskBadgeServices,
} from "../tasks/badges/taskBadgeServices";
import { ErrorBoundary } from "./boot/ErrorBoundary";
import { NewBuildOnNavigation } from "./boot/newBuildOnNavigation";
import { SignedInGate } from "./gate/SignedInGate";
import { RouteFallback } from "../viewKit/pages/RouteFallback";
import { SchedulePopover } from "../viewKit/schedule";
import { ConfirmViewport } from "./viewports/ConfirmViewport";
import { ToastViewport } from "./viewports/ToastViewport";
import { SyncStatus } from "./sync/SyncStatus";

/** What task badges take from the optimistic operations, and the schedule popover. */
const TASK_BADGE_SERVICES: TaskBadgeServices = { ...optimisticTaskServices, SchedulePopover };

const ResetPasswordPage = lazy(() => import("../account/ResetPasswordPage"));
const VerifyEmailPage = lazy(() => import("../account/VerifyEmailPage"));
const DesktopAuthPage = lazy(() => import("../account/DesktopAuthPage"));
// "?primitives=1" shows the design system's primitives instead (design review, e2e).
const PrimitivesShowcase = lazy(() => import("../ui/showcase/PrimitivesShowcase"));

function publicPage(Page: React.ComponentType) {
  return (
    <Suspense fallback={<RouteFallback />}>
      <Page />
    </Suspense>
  );
}

function App({ showcase }: { showcase: boolean }) {
  if (showcase) return publicPage(PrimitivesShowcase);
  return (
    <Routes>
      {/* Public pages come before the gate: shown whatever the session. */}
      <Route path="/reset-password" element={publicPage(ResetPasswordPage)} />
      <Route path="/verify-email" element={publicPage(VerifyEmailPage)} />
      <Route path="/desktop-auth" element={publicPage(DesktopAuthPage)} />
      <Route path="*" element={<SignedInGate />} />
    </Routes>
  );
}

export function Root({ client, showcase }: { client: QueryClient; showcase: boolean }) {
  return (
    <ErrorBoundary>
      <QueryClientProvider client={client}>
        <BrowserRouter>
          <NewBuildOnNavigation />
          <TaskBadgeServicesProvider value={TASK_BADGE_SERVICES}>
            <App showcase={showcase} />
          </TaskBadgeServicesProvider>
          <ToastViewport />
          <SyncStatus />
          <ConfirmViewport />
        </BrowserRouter>
      </QueryClientProvider>
    </ErrorBoundary>
  );
}
