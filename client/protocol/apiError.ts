// The one error type of service calls.

export const NETWORK_ERROR_MESSAGE = "Network request failed";

export class ApiError extends Error {
  /** HTTP status of the response; 0 when no response was received. */
  readonly status: number;
  /** The service's error code; "ERROR" when it gave none; "NETWORK" for status 0. */
  readonly code: string;
  /** The envelope's `details`, untouched. */
  readonly details?: unknown;

  constructor(status: number, code: string, message: string, details?: unknown) {
    super(message);
    this.name = "ApiError";
    this.status = status;
    this.code = code;
    if (details !== undefined) this.details = details;
  }

  /** The error for a request that never got a response. */
  static network(): ApiError {
    return new ApiError(0, "NETWORK", NETWORK_ERROR_MESSAGE);
  }
}

export function isApiError(value: unknown): value is ApiError {
  return value instanceof ApiError;
}
