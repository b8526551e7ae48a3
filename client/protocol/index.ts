// The service protocol: request layer, origins, connectivity, records and the service object.

export {
  request,
  qs,
  ApiError,
  isApiError,
  clientId,
  tzOffset,
  currentTimeZone,
  NETWORK_ERROR_MESSAGE,
  type HttpMethod,
  type QueryValue,
  type RequestOptions,
} from "./request";
export { requestDownload, dispositionFilename, type DownloadedBytes } from "./download";
export {
  apiUrl,
  resourceUrl,
  isBundledShell,
  isDesktopHost,
  API_ORIGIN,
  PROD_ORIGIN,
} from "./origin";
export {
  isOnline,
  onConnectivityChange,
  onReconnect,
  useOnline,
  type ConnectivityListener,
} from "./connectivity";
export {
  platformFetch,
  type PlatformRequest,
  type PlatformResponse,
  type ApiRequestArgs,
  type ApiRequestResult,
} from "./platformFetch";
export { hostBridge, type HostBridge } from "./hostBridge";
export {
  EVENTS_PATH,
  eventStreamOpener,
  type EventStreamConnection,
  type EventStreamEnd,
  type EventStreamHandlers,
  type EventStreamOpener,
} from "./eventStream";
export { hostCarriesEventStream } from "./hostEventStream";
export { newId } from "./ids";
export { blankTask } from "./blankTask";
export * from "./records";
export * from "./api";
