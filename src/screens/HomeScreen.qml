import QtQuick
import QtQuick.Controls.Basic
import Korvane
import Korvane.Services

// Sign-in with user name and password. The screen only hands the two texts to the sign-in
// controller and shows its busy state; it never leaves by itself.
Page {
    id: screen

    background: Image {
        source: Assets.bgStars.provider()
        fillMode: Image.PreserveAspectCrop
    }

    // The sign-in action. No field has a rule, so the form is always valid, empty fields
    // included. The texts go exactly as typed.
    function onSubmit() {
        LoginCubit.login(username.text, password.text)
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: column

            objectName: "column"
            width: parent.width

            Item {
                width: 1
                height: Units.h(50)
            }

            AssetImage {
                anchors.horizontalCenter: parent.horizontalCenter
                form: Assets.logo.image(Units.sw(0.6), Image.PreserveAspectCrop)
            }

            Label {
                width: parent.width
                leftPadding: Units.w(20)
                rightPadding: Units.w(20)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Welcome to Korvane"
                color: "white"
                font.pixelSize: Units.sp(20)
            }

            Label {
                width: parent.width
                leftPadding: Units.w(20)
                rightPadding: Units.w(20)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Sign in to continue"
                color: "white"
                font.pixelSize: Units.sp(20)
            }

            Item {
                width: parent.width
                height: form.height + 2 * Units.w(20)

                Column {
                    id: form

                    x: Units.w(20)
                    y: Units.w(20)
                    width: parent.width - 2 * Units.w(20)

                    OutlinedTextField {
                        id: username

                        objectName: "username"
                        width: parent.width
                        label: "Username"
                        hint: "Enter your username"
                    }

                    Item {
                        width: 1
                        height: Units.h(10)
                    }

                    OutlinedTextField {
                        id: password

                        objectName: "password"
                        width: parent.width
                        label: "Password"
                        hint: "Enter your password"
                        echoMode: TextInput.Password
                        passwordMaskDelay: 0
                        Accessible.passwordEdit: true
                    }
                }
            }

            AppButtonGradient1 {
                objectName: "signIn"
                width: parent.width
                isLoading: LoginCubit.loading
                onTap: screen.onSubmit()
            }

            // Looks like the sign-in button with its gradients swapped, but does nothing and
            // gives no feedback.
            Item {
                objectName: "signUp"
                width: parent.width
                height: signUpShape.y + signUpShape.height

                GradientRingBar {
                    id: signUpShape

                    x: Units.w(20)
                    y: Units.h(10)
                    width: parent.width - 2 * Units.w(20)
                    height: implicitHeight
                    ringFrom: "#0024e1"
                    ringTo: "#4260ff"
                    barFrom: "#8396fb"
                    barTo: "#0024e1"

                    Label {
                        anchors.centerIn: parent
                        text: "Sign Up"
                        color: "white"
                    }
                }
            }
        }
    }
}
