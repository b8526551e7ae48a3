import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { ApiError, api } from "../protocol";
import AuthPage, { ACCOUNT_DELETED_NOTICE, FORGOT_NOTICE } from "./AuthPage";

function Where() {
  const { pathname, search } = useLocation();
  return <output data-testid="where">{`${pathname}${search}`}</output>;
}

function renderAt(address: string) {
  return render(
    <MemoryRouter initialEntries={[address]}>
      <Routes>
        <Route
          path="*"
          element={
            <>
              <AuthPage />
              <Where />
            </>
          }
        />
      </Routes>
    </MemoryRouter>,
  );
}

const emailBox = () => screen.getByRole("textbox", { name: "Email" });
const passwordBox = () => screen.getByLabelText("Password", { selector: "input" });

beforeEach(() => {
  vi.spyOn(api, "providers").mockRejectedValue(new ApiError(0, "NETWORK", "offline"));
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe("AuthPage", () => {
  test("opens on sign-up with the e-mail form shown when no provider is offered", async () => {
    renderAt("/");
    expect(screen.getByRole("heading", { name: /Get your day/ })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Sign up" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Use email instead" })).toBeNull();
    expect(screen.getByPlaceholderText("At least 8 characters")).toBeInTheDocument();
  });

  test.each([
    ["someone@example.com", "   ", "Password cannot be blank or only spaces."],
    ["someone@localhost", "long enough", "Please enter a valid email address."],
    ["someone@example.com", "short", "Password must be at least 8 characters."],
  ])("sign-up with %s / %j says %s and sends nothing", async (email, password, message) => {
    const register = vi.spyOn(api, "register");
    renderAt("/");
    fireEvent.change(emailBox(), { target: { value: email } });
    fireEvent.change(passwordBox(), { target: { value: password } });
    fireEvent.click(screen.getByRole("button", { name: "Sign up" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(message);
    expect(register).not.toHaveBeenCalled();
  });

  test("signing in sends the address as typed and shows the service's message", async () => {
    const login = vi
      .spyOn(api, "login")
      .mockRejectedValue(new ApiError(401, "INVALID_CREDENTIALS", "Incorrect email or password."));
    renderAt("/");
    fireEvent.click(screen.getByRole("button", { name: /Already have an account/ }));
    fireEvent.change(emailBox(), { target: { value: "person@localhost" } });
    fireEvent.change(passwordBox(), { target: { value: "pw" } });
    fireEvent.click(screen.getByRole("button", { name: "Log in" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Incorrect email or password.");
    expect(login).toHaveBeenCalledWith("person@localhost", "pw");
  });

  test.each([
    [
      400,
      "INVALID_PASSWORD",
      "Password is too common or too easy to guess. Please choose another one.",
    ],
    [400, "INVALID_PASSWORD", "Password cannot contain control characters."],
    [429, "TOO_MANY_REQUESTS", "Too many requests. Please wait 15 minutes and try again."],
  ])("sign-up refused by the service (%i %s) shows its message", async (status, code, message) => {
    vi.spyOn(api, "register").mockRejectedValue(new ApiError(status, code, message));
    renderAt("/");
    fireEvent.change(emailBox(), { target: { value: "someone@example.com" } });
    fireEvent.change(passwordBox(), { target: { value: "12345678" } });
    fireEvent.click(screen.getByRole("button", { name: "Sign up" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(message);
  });

  test("switching mode clears the error", async () => {
    renderAt("/");
    fireEvent.change(passwordBox(), { target: { value: " " } });
    fireEvent.click(screen.getByRole("button", { name: "Sign up" }));
    await screen.findByRole("alert");
    fireEvent.click(screen.getByRole("button", { name: /Already have an account/ }));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  test("forgot password shows the same notice whatever the address", async () => {
    const forgot = vi.spyOn(api, "forgotPassword").mockResolvedValue({ ok: true });
    renderAt("/");
    fireEvent.click(screen.getByRole("button", { name: /Already have an account/ }));
    fireEvent.click(screen.getByRole("button", { name: "Forgot password?" }));
    expect(screen.getByRole("heading", { name: "Reset your password" })).toBeInTheDocument();
    fireEvent.change(emailBox(), { target: { value: " nobody@example.com " } });
    fireEvent.click(screen.getByRole("button", { name: "Send reset link" }));
    expect(await screen.findByText(FORGOT_NOTICE)).toBeInTheDocument();
    expect(forgot).toHaveBeenCalledWith("nobody@example.com");
  });

  test("after an account deletion: sign-in mode, the notice, the parameter gone", async () => {
    renderAt("/?account-deleted=1&x=2");
    expect(screen.getByText(ACCOUNT_DELETED_NOTICE)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Log in" })).toBeInTheDocument();
    await waitFor(() => expect(screen.getByTestId("where")).toHaveTextContent(/^\/\?x=2$/));
  });

  test.each([
    ["/?ref=FRIEND", "🎉 You've been invited to tuvo — create your account below to get started."],
    [
      "/?invite=abc&email=ada%40example.com",
      "📋 A list has been shared with you — create your account below and it’ll be waiting inside.",
    ],
  ])("%s shows its banner on sign-up", (address, banner) => {
    renderAt(address);
    expect(screen.getByText(banner)).toBeInTheDocument();
  });

  test("an invitation prefills the address", () => {
    renderAt("/?invite=abc&email=ada%40example.com");
    expect(emailBox()).toHaveValue("ada@example.com");
  });
});
